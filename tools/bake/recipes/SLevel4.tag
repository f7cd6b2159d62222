Recipe
{
    // Special 4: a showpiece jug, 20 shards, terracotta and white slip.
    family jug
    height 2.26
    radius 0.81
    foot 0.58
    neck 0.43
    belly 0.31
    lip 0.5
    wall 0.07
    shards 20
    rows 5
    rowsPerGroup 1
    seed 9404
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern meander florals bands drips
    palette [0.78 0.42 0.26 1] [0.96 0.93 0.86 1] [0.15 0.12 0.10 1]
}
