#pragma once
// The root of every ability action: it holds the ability and the target troop, charges the
// ability's mana costs each tick and once, and ends when a soldier the ability needs (centurion,
// medic) is gone. While one runs, the troop's controller answers the ability as the one in
// progress; the End clears it.
#include <cstdint>

#include "combat/actions/Accion.h"

struct TDanyo;
struct TDefArma;
struct TDefHabilidad;
struct TValorHabilidad;

// Factory numbers of the ability actions.
enum : int32_t {
    ACCION_HABILIDAD = 26,
    ACCION_CURACION_RAPIDA = 30,
    ACCION_KIT_CURACION_EXTRA = 31,
    ACCION_HABILIDAD_BASE = 34,
    ACCION_PILUM = 35,
    ACCION_RED = 36,
    ACCION_FRANCISCAS = 37,
    ACCION_BOLEADORAS = 38,
    ACCION_REZAR = 39,
    ACCION_REZAR_PROJIMO = 40,
    ACCION_REZAR_ROBAR = 41,
    ACCION_CEGAR_TROPA = 42,
    ACCION_CEGAR_ZONA = 43,
    ACCION_CRIATURAS_BOSQUE = 44,
    ACCION_ALMAS = 45,
    ACCION_CARGA_EMPALADORA = 46,
    ACCION_ESPEJISMO_MANEJABLE = 47,
};

// The target kinds of *CONDICION_TROPA: an ability that names one charges no running troop cost
// while it has no target.
constexpr uint32_t kCondicionesConObjetivo = 0xC6;

class CAccionHabilidadBase : public CAccion {
public:
    ~CAccionHabilidadBase() override;

    void End() override;
    bool Actualizar() override;
    bool EsInterrumpible() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_HABILIDAD_BASE; }
    virtual void GastarManaContinuoTropa();
    virtual void GastarManaPuntualTropa();
    virtual void GastarManaContinuoUnidad();
    virtual void GastarManaPuntualUnidad();

    // The start every ability action runs first: the ability of the interned name on the target
    // (null: none). 0, the troop start's failure, or 1 for an ability without a definition.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre);
    // The ability's defence bonus on the formation's defence record.
    void DarBonificacionDefensa(const TDanyo& defensa, TDanyo* bonificacion) const;

    const TDefHabilidad* DarHabilidad() const { return pDefHabilidad; }
    int32_t DarIdObjetivo() const { return nIdObjetivo; }

protected:
    // The costs of a tick and the test of the soldiers the ability needs: true when one is gone.
    bool CostesYCondiciones();
    // The target entity of whatever kind, looked up now; null when gone.
    CEnte* DarEnteObjetivo() const;
    // The target troop, looked up now; null when gone.
    CTropa* DarObjetivo() const;
    // The controller's ability in progress becomes this one.
    void PonerEnCurso();
    // A throw at the target troop begins (the ability in progress, the attack, step 2); false,
    // for the action to end, when the target is gone, stands in testudo or the ability cannot
    // be used now.
    bool EmpezarLanzamiento(const CTropa* objetivo);
    // The mana drops by the cost, never below 0, unless abilities are free.
    void Pagar(int32_t coste);
    // The block on the troop's mana base of its origin.
    int32_t CobrarMana(const TValorHabilidad& bloque);
    // One tick off the activation count, never below 0; true once it has run out.
    static bool Descontar(int32_t* cuenta);
    // Every living soldier returns to rest.
    void ReposarUnidades();
    // The soldier's behaviour is given the throw of this ability, or loses any.
    void DarLanzamiento(CUnidad* unidad) const;
    void QuitarLanzamientos();
    // Whether the soldier's behaviour still holds a throw.
    static bool TieneLanzamiento(const CUnidad* unidad);
    // When the attack behaviour holds no target or another one, the troop attacks the target.
    void OrdenAtaqueObjetivo();
    // Squared distance on the map plane from the troop to the entity's place.
    float Distancia2(const CEnte* ente) const;
    // The troop type's weapon named like the ability; null without one.
    const TDefArma* ArmaHabilidad() const;
    // A derived kind's save: the block step, this class's record, the kind's fields, the block
    // step.
    template <class FBase, class FCampos>
    static int SerializarSobre(CArchivo* archivo, CContextoSerializacion* contexto, FBase base,
                               FCampos campos);

    TDefHabilidad* pDefHabilidad = nullptr;
    int32_t nIdObjetivo = -1;
};

// The living soldiers of the troop (hit points above 0).
int32_t ContarUnidadesVivas(const CTropa* tropa);

template <class FBase, class FCampos>
int CAccionHabilidadBase::SerializarSobre(CArchivo* archivo, CContextoSerializacion* contexto,
                                          FBase base, FCampos campos) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueSiOk(archivo, 0);
    if (resultado == 0) {
        resultado = base();
    }
    if (resultado == 0) {
        campos(archivo, &resultado);
    }
    return SaltarBloqueSiOk(archivo, resultado);
}
