Recipe
{
    // Level 21: a bottle, 15 shards in 4 rows, Persian turquoise.
    family bottle
    height 2.62
    radius 0.79
    foot 0.57
    neck 0.3
    belly 0.36
    lip 0.39
    wall 0.07
    shards 15
    rows 4
    rowsPerGroup 1
    seed 1777
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern florals dots
    palette [0.20 0.60 0.66 1] [0.10 0.18 0.35 1] [0.95 0.94 0.90 1] [0.86 0.66 0.26 1]
}
