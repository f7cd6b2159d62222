Recipe
{
    // Level 23: a vase, 16 shards in 4 rows, sea foam and coral.
    family vase
    height 2.46
    radius 0.87
    foot 0.45
    neck 0.44
    belly 0.38
    lip 0.57
    wall 0.07
    shards 16
    rows 4
    rowsPerGroup 1
    seed 1851
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern florals dots
    palette [0.80 0.90 0.88 1] [0.12 0.40 0.45 1] [0.92 0.45 0.38 1]
}
