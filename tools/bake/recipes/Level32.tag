Recipe
{
    // Level 32: a jug, 20 shards in 5 rows, cobalt night and gold.
    family jug
    height 2.44
    radius 0.88
    foot 0.57
    neck 0.49
    belly 0.31
    lip 0.6
    wall 0.07
    shards 20
    rows 5
    rowsPerGroup 1
    seed 2184
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern florals chevrons bands
    palette [0.15 0.22 0.45 1] [0.90 0.74 0.35 1] [0.94 0.93 0.90 1]
}
