Recipe
{
    // Level 31: a bowl, 20 shards in 4 rows, Persian turquoise.
    family bowl
    height 1.3
    radius 1.12
    foot 0.4
    neck 0.91
    belly 0.55
    lip 1.0
    wall 0.08
    shards 20
    rows 4
    rowsPerGroup 1
    seed 2147
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern meander waves dots
    palette [0.20 0.60 0.66 1] [0.10 0.18 0.35 1] [0.95 0.94 0.90 1] [0.86 0.66 0.26 1]
}
