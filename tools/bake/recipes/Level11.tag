Recipe
{
    // Level 11: a jug, 10 shards in 2 rows, Persian turquoise.
    family jug
    height 2.45
    radius 0.81
    foot 0.56
    neck 0.47
    belly 0.34
    lip 0.6
    wall 0.07
    shards 10
    rows 2
    rowsPerGroup 1
    seed 1407
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern dots bands
    palette [0.20 0.60 0.66 1] [0.10 0.18 0.35 1] [0.95 0.94 0.90 1] [0.86 0.66 0.26 1]
}
