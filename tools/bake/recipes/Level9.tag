Recipe
{
    // Level 9: a vase, 9 shards in 2 rows, terracotta and white slip.
    family vase
    height 2.67
    radius 0.82
    foot 0.45
    neck 0.42
    belly 0.4
    lip 0.57
    wall 0.07
    shards 9
    rows 2
    rowsPerGroup 1
    seed 1333
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern meander
    palette [0.78 0.42 0.26 1] [0.96 0.93 0.86 1] [0.15 0.12 0.10 1]
}
