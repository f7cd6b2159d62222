Recipe
{
    // Special 2: a showpiece vase, 18 shards, sea foam and coral.
    family vase
    height 2.59
    radius 0.88
    foot 0.43
    neck 0.45
    belly 0.45
    lip 0.67
    wall 0.07
    shards 18
    rows 6
    rowsPerGroup 2
    seed 9202
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern florals chevrons bands
    palette [0.80 0.90 0.88 1] [0.12 0.40 0.45 1] [0.92 0.45 0.38 1]
}
