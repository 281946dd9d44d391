#pragma once
// The garrison of a village: it stands beside one village, gives the village its side while no
// troop holds it, and flies its owner's flag, hoisted once and then fluttering. The owner is kept
// by name and looked up in the world at each use. The flag's clock and state run on its logical
// model, so they are the same with or without a renderer; the drawn flag follows them.
#include <cstdint>

#include "structures/Estructura.h"

class IObjetoGrafico;

// Save-game class code of a garrison.
constexpr int kCodigoClaseGuarnicion = 6;
// State flags: the flag flutters (its hoisting has ended); the village-attacked notice was given.
constexpr uint32_t kEstadoBanderaIzada = 0x4;
constexpr uint32_t kEstadoAtaqueAvisado = 0x20;
// The flag's model, and its two animations.
constexpr const char* kModeloBandera = "TG_BANDERA_BASE";
constexpr const char* kAnimacionIzar = "IZAR";
constexpr const char* kAnimacionOndear = "MOVER";

class CGuarnicion : public CEstructura {
public:
    ~CGuarnicion() override;

    int DarCodigoClase() const override { return kCodigoClaseGuarnicion; }
    int DarClaseEstructura() const override { return kCodigoClaseGuarnicion; }
    using CEstructura::Init;
    // The garrison of the village (may be null) for the civilization (may be null): placed, its
    // flag hoisting in the owner's colour. 0, or the structure's error.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, CEstructura* pueblo, CCivilizacion* civilizacion);
    // A garrison of nobody's and of no village.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    void End() override;
    // The structure's step, the attack check and the flag's clock.
    void Actualizar() override;
    void ActualizarInterpolado(float a, float b) override;
    // The world's civilization of the owner's name; null for none.
    CCivilizacion* DarCivilizacion() const override;
    // The owner's name and colour; nothing for null.
    void PonerCivilizacion(CCivilizacion* civilizacion) override;
    // Hostile to all but the owner's allies; a garrison of nobody's is nobody's enemy.
    bool EsHostilPara(const CCivilizacion* civilizacion) const override;
    bool EsAmenazaPara(const CCivilizacion* civilizacion) const override {
        return EsHostilPara(civilizacion);
    }
    // Its village sends out every troop inside and forgets it.
    void Retirar() override;
    // No picking triangles.
    void CrearTriangulos() override {}
    // The fire with black smoke of a garrison.
    bool CrearEfectoFuego() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The flag takes the colour.
    void PonerColor(int32_t color);

    // --- members ---
    int32_t DarIdPueblo() const { return idPueblo; }
    const char* DarNombreDuenyo() const { return nombreDuenyo; }
    int32_t DarColorBandera() const { return colorBandera; }
    int32_t DarRelojBandera() const { return relojBandera; }
    int32_t DarLongitudBandera() const { return longitudBandera; }
    bool TieneBandera() const { return conBandera != 0; }
    bool BanderaIzada() const { return (DarEstado() & kEstadoBanderaIzada) != 0; }
    const CAnimacionModelo& DarModeloBandera() const { return modeloBandera; }
    int32_t DarIdBandera() const { return idBandera; }

private:
    // The flag hoisting in the colour: its logical model, and the drawn one when there is a
    // visual world.
    void CrearBandera(int32_t color);
    void DestruirBandera();
    IObjetoGrafico* DarBandera() const;
    // The animation on both models, from the frame.
    void AnimarBandera(int32_t indice, int32_t frame, bool bucle);
    void AvanzarBandera(int32_t tiempo);
    void ComprobarAtaque();
    int SerializarBandera(CArchivo* archivo);
    CEstructura* DarPueblo() const;

    int32_t idPueblo = -1;
    char nombreDuenyo[kLongitudNombreEstructura] = {};
    // The flag stands (its model is known); the drawn one has this id in the visual world.
    uint8_t conBandera = 0;
    int32_t idBandera = -1;
    int32_t colorBandera = 0;
    // Animation time reached by the simulation, and already applied to the drawn flag.
    int32_t relojBandera = 0;
    int32_t relojBanderaMostrado = 0;
    int32_t longitudBandera = 0;
    CAnimacionModelo modeloBandera;
};
