// Keeps the game library valid while a build has none of its subsystems yet.
