Recipe
{
    // Level 34: an urn, 21 shards in 5 rows, celadon.
    family urn
    height 2.65
    radius 0.89
    foot 0.55
    neck 0.68
    belly 0.51
    lip 0.84
    wall 0.07
    shards 21
    rows 5
    rowsPerGroup 1
    seed 2258
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern florals chevrons bands
    palette [0.66 0.78 0.70 1] [0.20 0.35 0.30 1] [0.92 0.90 0.80 1]
}
