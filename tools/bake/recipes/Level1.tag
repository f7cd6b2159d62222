Recipe
{
    // Level 1: a jar, 6 shards in 2 rows, Persian turquoise.
    family jar
    height 1.94
    radius 0.89
    foot 0.6
    neck 0.75
    belly 0.41
    lip 0.74
    wall 0.07
    shards 6
    rows 2
    rowsPerGroup 1
    seed 1037
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern bands
    palette [0.20 0.60 0.66 1] [0.10 0.18 0.35 1] [0.95 0.94 0.90 1] [0.86 0.66 0.26 1]
}
