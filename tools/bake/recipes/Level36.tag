Recipe
{
    // Level 36: a jar, 22 shards in 6 rows, lavender and saffron.
    family jar
    height 2.13
    radius 0.83
    foot 0.59
    neck 0.67
    belly 0.41
    lip 0.76
    wall 0.07
    shards 22
    rows 6
    rowsPerGroup 1
    seed 2332
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern florals chevrons bands
    palette [0.76 0.72 0.88 1] [0.30 0.20 0.45 1] [0.95 0.82 0.40 1]
}
