// Keeps a library valid while a build has none of its sources yet.
