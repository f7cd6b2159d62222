Recipe
{
    // Level 10: a bowl, 9 shards in 2 rows, Greek cream, black and terracotta.
    family bowl
    height 1.29
    radius 1.08
    foot 0.43
    neck 0.94
    belly 0.54
    lip 1.0
    wall 0.08
    shards 9
    rows 2
    rowsPerGroup 1
    seed 1370
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern dots bands
    palette [0.94 0.90 0.80 1] [0.16 0.13 0.12 1] [0.78 0.36 0.18 1]
}
