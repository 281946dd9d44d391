#pragma once
// A ladder raised against a fortress wall, a structure of its own: one way between the ground and
// the wall top for the wall routes, taken by one troop at a time, with the soldiers that are on
// it. It belongs to the civilization that raised it; its fall kills the soldiers on it and splits
// the troop that was climbing, so that no troop is left half on the wall and half below. The
// ladder assault raises it and hooks it to its fortress; a save holds it under class code 2.
#include <cstdint>

#include "base/VectorDinamico.h"
#include "structures/Estructura.h"

class CCivilizacion;
class CFortaleza;
class CMuralla;
class CTropa;
class CUnidad;
struct TAccesoMuralla;

// Save-game class code of a wall ladder.
constexpr int kCodigoClaseEscalaMuralla = 2;
// The kind word of a ladder.
constexpr int32_t kTipoEstructuraEscala = ESCALA;

class CEscalaMuralla : public CEstructura {
public:
    CEscalaMuralla() = default;
    ~CEscalaMuralla() override;

    using CEstructura::Init;
    // Placed at the position against the wall section of that id, of the fortress with that index,
    // for the civilization (may be none). 0; the structure's error for an unknown definition.
    int Init(int32_t indiceFortaleza, int32_t idMuralla, const TVector3& posicion, float angulo,
             const char* nombreDefinicion, const char* nombre, CMundo* mundo,
             const CCivilizacion* civilizacion, bool cargarModelo);
    // Frees its access, then the structure.
    void End() override;
    // The troop that holds it lets it go once it is all up or all down, or gone.
    void Actualizar() override;
    int DarCodigoClase() const override { return kCodigoClaseEscalaMuralla; }
    int DarClaseEstructura() const override { return kCodigoClaseEscalaMuralla; }
    // Where the asker stands to use it or to throw it down: the top on the wall for a ladder
    // thrower on the wall or inside the fortress, the foot for the others.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // The world's civilization of its index; none without one.
    CCivilizacion* DarCivilizacion() const override;
    // A blow that brings it down kills the soldiers on it and splits the climbing troop.
    bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) override;
    // Hostile to a civilization that is not allied with its owner.
    bool EsHostilPara(const CCivilizacion* civilizacion) const override;
    // Out of its fortress's hooks and the map's lists.
    void QuitarDelMapa() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // A soldier starts climbing: its id is appended. The count of users.
    int32_t AnyadirUsuario(int32_t id);
    // Each occurrence of the id (only the first without todos) is replaced by the last id; whether
    // one was removed.
    bool QuitarUsuario(int32_t id, bool todos);
    // The troop that takes the ladder (-1 frees it): the soldiers of the troop that takes it, or
    // of the one that had it, are marked as passing it or unmarked.
    void PonerTropa(int32_t id);
    // The users killed, and the climbing troop split by level.
    void Derribar();

    int32_t DarIdTropa() const { return idTropa; }
    int32_t DarIndiceCivilizacion() const { return indiceCivilizacion; }
    CFortaleza* DarFortaleza() const { return fortaleza; }
    const TAccesoMuralla* DarAcceso() const { return acceso; }
    const CVectorDinamico<int32_t>& DarUsuarios() const { return usuarios; }

private:
    // The access between the foot and the top over the wall section.
    TAccesoMuralla* CrearAcceso(int32_t idMuralla) const;
    // A ladder thrower on the wall, or on the ground inside its fortress.
    bool EsDerribador(const TDefUnidad* tipo, bool enMuralla, const TVector2D& posicion) const;
    // The soldier's place by the top: its formation place, or 0.5 from the top towards it when
    // its troop stands that near the top; on the wall top.
    TVector2D PuntoSoldadoArriba(const CUnidad* unidad) const;
    TVector2D LlevarArriba(TVector2D punto) const;
    // The soldiers of the troop that stand on the other level form a new troop.
    void SepararPorNivel(CTropa* tropa);
    CTropa* BuscarEscalaTropa(int32_t id) const;
    CUnidad* BuscarUnidad(int32_t id) const;
    // Every soldier stands where the troop does: all on the wall or all below.
    static bool TodaEnUnNivel(const CTropa* tropa);
    [[nodiscard]] int ReiniciarUsuarios();
    [[nodiscard]] int SerializarUsuarios(CArchivo* archivo);

    CFortaleza* fortaleza = nullptr;
    TAccesoMuralla* acceso = nullptr;
    CVectorDinamico<int32_t> usuarios;
    int32_t idTropa = -1;
    int32_t indiceCivilizacion = -1;
};

// The wall ladder of the entity id; null when the id names none.
CEscalaMuralla* BuscarEscalaMuralla(CMundo* mundo, int32_t id);
