#pragma once
// One set of the weights and reference distances with which a computer-controlled troop scores
// its targets and the cells it may stand on while fighting. Sets are read by name from the
// combat parameter file; a set starts from these defaults, so a value its block omits keeps one.

struct TParamsDistancia {
    // Every field to its default (a new set holds them already).
    void Init() { *this = TParamsDistancia(); }

    // Target score.
    float factorProximo = 0.5f;
    float factorMeHaVisto = 1.0f;
    float factorSeguir = 0.5f;
    float factorEstructura = 1.0f;
    float factorDanyo = 1.0f;
    // Cell score: danger, and the danger value that scores 0.7.
    float factorInfluencia = 0.5f;
    float influencia70 = 1000.0f;
    // Cell score: nearness, and the weighted distance that scores 0.7.
    float factorDist = 1.5f;
    float dist70 = 20.0f;
    float distMax = 30.0f;
    // Distance weights of the slowest and of the fastest troops.
    float distMultMax = 3.0f;
    float distMultMin = 1.0f;
    float factorMeVen = 1.0f;
    float factorEnemigos = 5.0f;
    float enemigos70 = 1.0f;
    float factorTerreno = 1.0f;
    float factorAltura = 0.5f;
    float factorTorres = 2.0f;
    float bonifReserva = 1.0f;
    float bonifSeguirAtacando = 2.0f;
    float penalReserva = 2.0f;
    // The least target distance of a planted formation, squared (the file gives it in
    // cells): 10 cells.
    float distMinPlant2 = 100.0f;
};
