Recipe
{
    // Level 8: a jar, 8 shards in 2 rows, mustard and teal.
    family jar
    height 2.14
    radius 0.93
    foot 0.64
    neck 0.7
    belly 0.45
    lip 0.8
    wall 0.07
    shards 8
    rows 2
    rowsPerGroup 1
    seed 1296
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern meander
    palette [0.90 0.72 0.30 1] [0.36 0.20 0.12 1] [0.20 0.50 0.52 1]
}
