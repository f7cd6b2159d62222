Recipe
{
    // Level 14: a bottle, 11 shards in 3 rows, celadon.
    family bottle
    height 2.64
    radius 0.87
    foot 0.58
    neck 0.27
    belly 0.34
    lip 0.37
    wall 0.07
    shards 11
    rows 3
    rowsPerGroup 1
    seed 1518
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern florals
    palette [0.66 0.78 0.70 1] [0.20 0.35 0.30 1] [0.92 0.90 0.80 1]
}
