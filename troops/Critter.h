#pragma once
// A critter: an animal or villager on the map, a soldier of its own type (3, save-game class 14)
// that belongs to no troop. The world keeps it in its critter list and steps it; the map keeps it
// in its sectors' critter lists; the interface does not know it.
#include "troops/Unidad.h"

class CCritter : public CUnidad {
public:
    int Init(CMundo* mundo) override;
    // A soldier of the critter type, then 10 hit points whatever its definition says, the speed
    // and turn step of its definition as held, at rest.
    // 0, or the soldier's error (the critter is released on a missing type).
    int Init(const char* tipo, const TVector3& punto, float angulo, CMundo* mundo) override;
    int DarCodigoClase() const override { return kCodigoClaseCritter; }
    // The soldier's block inside a block of its own.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void RegistrarEnInterfaz() override {}
    void OlvidarEnInterfaz() override {}

protected:
    void AnyadirASector(const TCasilla& casilla) override;
    void QuitarDeSector(const TCasilla& casilla) override;
    void MoverDeSector(const TCasilla& antes, const TCasilla& despues) override;
};
