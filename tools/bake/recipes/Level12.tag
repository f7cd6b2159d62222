Recipe
{
    // Level 12: an amphora, 10 shards in 2 rows, cobalt night and gold.
    family amphora
    height 2.68
    radius 0.79
    foot 0.3
    neck 0.34
    belly 0.64
    lip 0.52
    wall 0.07
    shards 10
    rows 2
    rowsPerGroup 1
    seed 1444
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern florals
    palette [0.15 0.22 0.45 1] [0.90 0.74 0.35 1] [0.94 0.93 0.90 1]
}
