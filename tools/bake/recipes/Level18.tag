Recipe
{
    // Level 18: a jug, 13 shards in 3 rows, mustard and teal.
    family jug
    height 2.46
    radius 0.81
    foot 0.57
    neck 0.43
    belly 0.33
    lip 0.55
    wall 0.07
    shards 13
    rows 3
    rowsPerGroup 1
    seed 1666
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern waves dots
    palette [0.90 0.72 0.30 1] [0.36 0.20 0.12 1] [0.20 0.50 0.52 1]
}
