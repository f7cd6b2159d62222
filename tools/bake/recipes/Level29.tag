Recipe
{
    // Level 29: a jar, 19 shards in 5 rows, terracotta and white slip.
    family jar
    height 1.97
    radius 0.93
    foot 0.64
    neck 0.67
    belly 0.47
    lip 0.74
    wall 0.07
    shards 19
    rows 5
    rowsPerGroup 1
    seed 2073
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern meander waves dots
    palette [0.78 0.42 0.26 1] [0.96 0.93 0.86 1] [0.15 0.12 0.10 1]
}
