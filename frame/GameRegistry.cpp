// The game components register here as their subsystems are built.
