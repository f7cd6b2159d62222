Recipe
{
    // Level 15: a jar, 12 shards in 3 rows, rose and sage.
    family jar
    height 2.14
    radius 0.89
    foot 0.64
    neck 0.74
    belly 0.43
    lip 0.81
    wall 0.07
    shards 12
    rows 3
    rowsPerGroup 1
    seed 1555
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern florals
    palette [0.93 0.78 0.76 1] [0.50 0.15 0.20 1] [0.55 0.66 0.50 1]
}
