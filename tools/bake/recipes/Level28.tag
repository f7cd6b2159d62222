Recipe
{
    // Level 28: a bottle, 18 shards in 4 rows, mustard and teal.
    family bottle
    height 2.54
    radius 0.86
    foot 0.56
    neck 0.3
    belly 0.35
    lip 0.35
    wall 0.07
    shards 18
    rows 4
    rowsPerGroup 1
    seed 2036
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern florals dots
    palette [0.90 0.72 0.30 1] [0.36 0.20 0.12 1] [0.20 0.50 0.52 1]
}
