Recipe
{
    // Level 35: a bottle, 22 shards in 6 rows, rose and sage.
    family bottle
    height 2.57
    radius 0.84
    foot 0.57
    neck 0.28
    belly 0.32
    lip 0.37
    wall 0.07
    shards 22
    rows 6
    rowsPerGroup 1
    seed 2295
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern florals chevrons bands
    palette [0.93 0.78 0.76 1] [0.50 0.15 0.20 1] [0.55 0.66 0.50 1]
}
