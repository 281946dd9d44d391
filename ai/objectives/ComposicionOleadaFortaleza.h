#pragma once
// Which troops go into a wave against a fortress and what each of them is for. Every wave kind
// has a composition of roles named after the side's "FORT_" troop-type groups (ladders, towers,
// rams, catapults, ballistas, infantry, cavalry...), each with a weight: a wave of n troops gives
// each role its share of n, nearest the wave's point first. A siege role that lacks troops of its
// own may be filled by troops able to build its machine, or to be turned into light infantry;
// such a troop is selected with the unit it is to provide, which the fortress assault receives.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Vector2D.h"
#include "world/ConsultasMundo.h"

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CGrupoTipoTropa;
class CTropa;
struct TDefUnidad;

// The wave kinds; a name none of them has gives OLEADA_SIN_CLASE, which scripted waves are too.
enum TClaseOleadaFortaleza : int32_t {
    OLEADA_ASALTO_MURALLA = 0,
    OLEADA_BARRIDO_MURALLA = 1,
    OLEADA_BARRIDO_RASO = 2,
    OLEADA_ATAQUE_PUERTA = 3,
    OLEADA_ESPECIALES = 4,  // no name leads here
    OLEADA_SIN_CLASE = 5,
};
constexpr int32_t kNumComposicionesOleada = 5;

// The kind of the name, compared without regard to case.
int32_t ClaseOleadaFortaleza(const char* nombre);

// One role: its weight, the group whose troops fill it (none: any troop), and whether troops
// that build or transform may fill it instead.
struct TElementoRol {
    float peso = 0.0f;
    CGrupoTipoTropa* grupo = nullptr;
    bool convertible = false;
};

struct TComposicionRoles {
    float pesoTotal = 0.0f;
    std::vector<TElementoRol> roles;
};

// A troop of the last composition, with the units it is to provide for up to two roles.
struct TTropaSeleccionada {
    CTropa* tropa = nullptr;
    TDefUnidad* rolA = nullptr;
    TDefUnidad* rolB = nullptr;
};

class CComposicionOleadaFortaleza {
public:
    CComposicionOleadaFortaleza() = default;
    ~CComposicionOleadaFortaleza() { End(); }
    CComposicionOleadaFortaleza(const CComposicionOleadaFortaleza&) = delete;
    CComposicionOleadaFortaleza& operator=(const CComposicionOleadaFortaleza&) = delete;

    // The five default compositions and the transformable groups, looked up in the brain's
    // troop type (a group it lacks is none). 0.
    int Init(CCerebroIA* nuevoCerebro);
    // Nothing while not started.
    void End();
    // The kind's roles go and its total falls to 0; nothing for a kind without composition.
    void ReiniciarComposicion(int32_t clase);
    void AnyadirRol(int32_t clase, const TElementoRol& rol);
    // Composes n troops of the kind from the candidate handles, nearest the point first, into
    // the selection. Whether the wave is complete; *sinFaltas (when given) whether every role
    // was filled by its own troops or substitutes. A kind without composition (or with every role
    // reset) takes its n troops nearest-first without roles.
    bool ComponerOleadaFortaleza(int32_t clase, const std::vector<int32_t>& candidatas, int32_t n,
                                 const TVector2D& punto, bool admitirEspeciales,
                                 bool* sinFaltas = nullptr);
    void VaciarSeleccion() { seleccion.clear(); }

    // The brain comes from the context. 0; 1 without archive or context, for a count beyond the
    // bytes left or a troop that is gone; else the first error. A failed load keeps nothing.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaIniciada() const { return iniciada; }
    const std::vector<TTropaSeleccionada>& DarSeleccion() const { return seleccion; }
    // Null for a kind without composition.
    const TComposicionRoles* DarComposicion(int32_t clase) const;
    const std::vector<CGrupoTipoTropa*>& DarGruposTransformables() const {
        return gruposTransformables;
    }
    bool DarAdmitirEspeciales() const { return admitirEspeciales; }

private:
    // What is still missing of a role after its own troops were taken.
    struct TFalta {
        int32_t cuantas;
        CGrupoTipoTropa* grupo;
        bool convertible;
    };
    // Whether a troop may be taken in the step being walked.
    using TCondicion = std::function<bool(CTropa*)>;

    TComposicionRoles* Composicion(int32_t clase) const;
    void Vaciar();
    // Walks the groups nearest first, each group's troops in order, selecting up to cuantas
    // troops the condition admits for the role of that group (none: without role units); taken
    // troops leave their groups when asked. The number taken.
    int32_t Tomar(CGruposTropas* grupos, int32_t cuantas, CGrupoTipoTropa* grupoRol, bool quitar,
                  const TCondicion& condicion);
    // Step a: each role's quota of its own troops; the shortfalls recorded.
    void TomarCuotas(CGruposTropas* grupos, const TComposicionRoles& composicion, int32_t n,
                     std::vector<TFalta>* faltas);
    // Steps b and c: substitutes for the convertible shortfalls.
    void CubrirConConstructores(CGruposTropas* grupos, std::vector<TFalta>* faltas);
    void CubrirConTransformables(CGruposTropas* grupos, std::vector<TFalta>* faltas);
    void Seleccionar(CTropa* tropa, CGrupoTipoTropa* grupoRol);
    TTropaSeleccionada* BuscarSeleccionada(const CTropa* tropa);
    bool TieneHombresPara(CTropa* tropa, CGrupoTipoTropa* grupoRol);
    bool Admitida(const CTropa* tropa) const;
    [[nodiscard]] int SerializarSeleccion(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarComposiciones(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarComposicion(CArchivo* archivo, CContextoSerializacion* contexto,
                                            TComposicionRoles* composicion);
    [[nodiscard]] int SerializarTransformables(CArchivo* archivo,
                                               CContextoSerializacion* contexto);

    bool iniciada = false;
    std::vector<TTropaSeleccionada> seleccion;
    CCerebroIA* cerebro = nullptr;
    std::vector<std::unique_ptr<TComposicionRoles>> composiciones;  // by kind; null: none
    std::vector<CGrupoTipoTropa*> gruposTransformables;
    bool admitirEspeciales = true;
};
