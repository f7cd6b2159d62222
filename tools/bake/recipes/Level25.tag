Recipe
{
    // Level 25: a jug, 17 shards in 4 rows, rose and sage.
    family jug
    height 2.4
    radius 0.85
    foot 0.57
    neck 0.46
    belly 0.33
    lip 0.56
    wall 0.07
    shards 17
    rows 4
    rowsPerGroup 1
    seed 1925
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern florals dots
    palette [0.93 0.78 0.76 1] [0.50 0.15 0.20 1] [0.55 0.66 0.50 1]
}
