Recipe
{
    // Level 30: a vase, 19 shards in 5 rows, Greek cream, black and terracotta.
    family vase
    height 2.47
    radius 0.81
    foot 0.41
    neck 0.45
    belly 0.41
    lip 0.59
    wall 0.07
    shards 19
    rows 5
    rowsPerGroup 1
    seed 2110
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern meander waves dots
    palette [0.94 0.90 0.80 1] [0.16 0.13 0.12 1] [0.78 0.36 0.18 1]
}
