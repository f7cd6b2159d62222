Recipe
{
    // Special 3: a showpiece bottle, 16 shards, Persian turquoise.
    family bottle
    height 2.67
    radius 0.81
    foot 0.58
    neck 0.3
    belly 0.3
    lip 0.4
    wall 0.07
    shards 16
    rows 4
    rowsPerGroup 1
    seed 9303
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern meander waves dots
    palette [0.20 0.60 0.66 1] [0.10 0.18 0.35 1] [0.95 0.94 0.90 1] [0.86 0.66 0.26 1]
}
