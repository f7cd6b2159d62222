Recipe
{
    // Level 17: a bowl, 13 shards in 3 rows, Delft white and cobalt.
    family bowl
    height 1.25
    radius 1.07
    foot 0.39
    neck 0.91
    belly 0.55
    lip 1.0
    wall 0.08
    shards 13
    rows 3
    rowsPerGroup 1
    seed 1629
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern chevrons bands
    palette [0.95 0.96 0.97 1] [0.12 0.25 0.55 1] [0.45 0.62 0.85 1]
}
