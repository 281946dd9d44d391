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
    // Movement, body, brain and sound emitter by the critter's kind (its definition's base): a
    // flyer gets the critter flight, any other the soldier's walk; the body and brain of the kind
    // (a villager has no brain, an unknown kind the plain body and the plain critter brain).
    // 0, or the first error of the body's or the brain's start (1 when out of memory).
    int CrearSubobjetos() override;
    // The body's and the brain's debug drawing.
    void DibujarDepuracion(IRenderContext* contexto) const override;

    // The critter of the id in the world when it still names one; null otherwise.
    static CCritter* Buscar(CMundo* mundo, int32_t id);
    // The body type and brain type of a definition's kind; brain -1 for none.
    static int32_t TipoCuerpoCritter(const TDefUnidad* definicion);
    static int32_t TipoCerebroCritter(const TDefUnidad* definicion);
    // Whether the definition's base is the interned kind.
    static bool EsDeClase(const TDefUnidad* definicion, const char* clase);

protected:
    // A loaded critter's brain by its saved type: the critter brains only.
    CCerebro* CrearCerebroCarga(int32_t tipo) override;
    void AnyadirASector(const TCasilla& casilla) override;
    void QuitarDeSector(const TCasilla& casilla) override;
    void MoverDeSector(const TCasilla& antes, const TCasilla& despues) override;
};
