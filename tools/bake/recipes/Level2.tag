Recipe
{
    // Level 2: a vase, 6 shards in 2 rows, cobalt night and gold.
    family vase
    height 2.54
    radius 0.83
    foot 0.48
    neck 0.47
    belly 0.45
    lip 0.67
    wall 0.07
    shards 6
    rows 2
    rowsPerGroup 1
    seed 1074
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern waves
    palette [0.15 0.22 0.45 1] [0.90 0.74 0.35 1] [0.94 0.93 0.90 1]
}
