Recipe
{
    // Special 0: a showpiece amphora, 20 shards, Delft white and cobalt.
    family amphora
    height 2.78
    radius 0.81
    foot 0.25
    neck 0.35
    belly 0.61
    lip 0.49
    wall 0.07
    shards 20
    rows 5
    rowsPerGroup 1
    seed 9000
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern meander florals bands drips
    palette [0.95 0.96 0.97 1] [0.12 0.25 0.55 1] [0.45 0.62 0.85 1]
}
