Recipe
{
    // Level 16: a vase, 12 shards in 3 rows, lavender and saffron.
    family vase
    height 2.48
    radius 0.86
    foot 0.5
    neck 0.45
    belly 0.47
    lip 0.58
    wall 0.07
    shards 12
    rows 3
    rowsPerGroup 1
    seed 1592
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern florals
    palette [0.76 0.72 0.88 1] [0.30 0.20 0.45 1] [0.95 0.82 0.40 1]
}
