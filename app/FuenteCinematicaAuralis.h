#pragma once
// The cinematic player's source over the sound library's cinematic loader, which reads the file
// on its own thread; and the maker of the game's cinematic players, which the game mode installs
// while it has a display to draw on.
#include "engine3d/scenery/FuenteCinematica.h"

class CCargadorCinematica;
class IReproductorCinematica;

class CFuenteCinematicaAuralis : public IFuenteCinematica {
public:
    CFuenteCinematicaAuralis();
    ~CFuenteCinematicaAuralis() override;
    CFuenteCinematicaAuralis(const CFuenteCinematicaAuralis&) = delete;
    CFuenteCinematicaAuralis& operator=(const CFuenteCinematicaAuralis&) = delete;

    // 1 also when the library could not make a loader.
    [[nodiscard]] int32_t Init(const char* fichero) override;
    void PreloadBloque(ETipoBloque tipo) override;
    bool LastBloqueRead() override;
    bool CanReadBloque() override;
    TBloque DarLastRead() override;
    void FreeData(void* datos) override;
    void ActivarLecturaAsincrona() override;
    void DesactivarLecturaAsincrona() override;
    bool DarNumBloques(int32_t* numBloques) override;

private:
    CCargadorCinematica* cargador = nullptr;
};

// A source over a new loader; null when out of memory.
IFuenteCinematica* CrearFuenteCinematicaAuralis();
// A player reading through the sound library that draws on the application's display; null
// without a display.
IReproductorCinematica* CrearReproductorCinematicaJuego();
