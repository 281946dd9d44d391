#pragma once
// The barracks: a training structure that belongs to a civilization by id and, unlike a village,
// trains and regenerates on every tick with nobody inside. Its owner keeps the barracks' id in
// its list of held structures.
#include <cstdint>

#include "map/MapaLogico.h"
#include "structures/EstructuraEntrenamiento.h"

// Save-game class code of barracks.
constexpr int kCodigoClaseBarracon = 4;

class CBarracon : public CEstructuraEntrenamiento {
public:
    ~CBarracon() override { End(); }

    // --- entity operations ---
    // The world's civilization of the owner id; none for -1 or an id that names none.
    CCivilizacion* DarCivilizacion() const override;
    int DarCodigoClase() const override { return kCodigoClaseBarracon; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- structure operations ---
    using CEstructuraEntrenamiento::Init;
    // The barracks of the definition with no owner and no population.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    // The training structure with the population given; a value of -1 is the generator's (a
    // village or barracks definition) when it names one. 0, or the training structure's error.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, CCivilizacion* civilizacion, int32_t habitantes,
             int32_t maximo, int32_t regeneracion, const char* generador);
    // One training step and one regeneration step, then the structure's.
    void Actualizar() override;
    int DarClaseEstructura() const override { return kCodigoClaseBarracon; }
    // Moves the barracks' id from the old owner's held structures to the end of the new one's.
    void PonerCivilizacion(CCivilizacion* civilizacion) override;
    bool CrearEfectoFuego() override;
    // Out of the map's barracks list and the map.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarBarracon(this);
        }
    }
    // The local player commands it when it is one of the local player's, or by the debug
    // switch that shows the hidden.
    bool TieneTropasDentro() const override;

    int32_t DarIdDuenyo() const { return idDuenyo; }

private:
    int32_t idDuenyo = -1;
};
