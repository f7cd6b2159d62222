Recipe
{
    // Level 5: an amphora, 7 shards in 2 rows, rose and sage.
    family amphora
    height 2.84
    radius 0.85
    foot 0.26
    neck 0.31
    belly 0.62
    lip 0.51
    wall 0.07
    shards 7
    rows 2
    rowsPerGroup 1
    seed 1185
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern waves
    palette [0.93 0.78 0.76 1] [0.50 0.15 0.20 1] [0.55 0.66 0.50 1]
}
