#pragma once
// The roof over a gate section of a fortress wall: a structure of its fortress, hostile as the
// fortress is, whose fall kills every soldier walking on its wall section.
#include <cstdint>

#include "map/MapaLogico.h"
#include "structures/Estructura.h"

class CFortaleza;
class CMuralla;

// Save-game class code of a roof.
constexpr int kCodigoClaseTejado = 10;

class CTejado : public CEstructura {
public:
    ~CTejado() override { End(); }
    int DarCodigoClase() const override { return kCodigoClaseTejado; }
    int DarClaseEstructura() const override { return kCodigoClaseTejado; }
    using CEstructura::Init;
    // The structure's Init, then its kind word and a first view for every player; the fortress
    // and wall section are those it had (PonerFortaleza, PonerMurallaPuerta).
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    // The same over the given section of the given fortress.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, CFortaleza* nuevaFortaleza, CMuralla* muralla);
    // Its own position for any asker, with its wall section's id.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // A roof already down takes nothing; one brought down kills the soldiers on its section.
    bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) override;
    bool EsHostilPara(const CCivilizacion* civilizacion) const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Its fire, and the black smoke that lingers after its fall.
    bool CrearEfectoFuego() override;
    void CrearEfectoHumo() override;
    // Out of its fortress's roof list and the map's lists.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarTejado(this);
        }
    }

    CFortaleza* DarFortaleza() const { return fortaleza; }
    void PonerFortaleza(CFortaleza* nueva) { fortaleza = nueva; }
    CMuralla* DarMurallaPuerta() const { return murallaPuerta; }
    void PonerMurallaPuerta(CMuralla* nueva) { murallaPuerta = nueva; }

private:
    // Every living, walking soldier near the roof routed on its section takes ten times its hit
    // points of that kind.
    void AplastarSoldados(int32_t tipoDanyo);

    CFortaleza* fortaleza = nullptr;
    CMuralla* murallaPuerta = nullptr;
};
