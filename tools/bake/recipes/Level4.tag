Recipe
{
    // Level 4: a jug, 6 shards in 2 rows, celadon.
    family jug
    height 2.2
    radius 0.89
    foot 0.54
    neck 0.45
    belly 0.32
    lip 0.53
    wall 0.07
    shards 6
    rows 2
    rowsPerGroup 1
    seed 1148
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern waves
    palette [0.66 0.78 0.70 1] [0.20 0.35 0.30 1] [0.92 0.90 0.80 1]
}
