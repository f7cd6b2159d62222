Recipe
{
    // Level 22: a jar, 15 shards in 4 rows, cobalt night and gold.
    family jar
    height 1.99
    radius 0.87
    foot 0.57
    neck 0.67
    belly 0.48
    lip 0.78
    wall 0.07
    shards 15
    rows 4
    rowsPerGroup 1
    seed 1814
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern florals dots
    palette [0.15 0.22 0.45 1] [0.90 0.74 0.35 1] [0.94 0.93 0.90 1]
}
