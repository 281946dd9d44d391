/*
 * Chooses the troops of a fortress wave by weighted roles. Init or a load fills one composition
 * per kind of wave, and ComponerOleadaFortaleza shares the wanted number out among its roles by
 * weight. Candidates are gathered into groups ordered by distance from a point; each role takes
 * its share, convertible roles that fall short are covered by builders and then by troops that can
 * turn light, and what is still missing is filled with any admitted troop. The outcome stays in
 * seleccion, where a troop can carry units for up to two roles, until the next composing or End.
 */
#include "ai/objectives/ComposicionOleadaFortaleza.h"

#include <cmath>
#include <iterator>

#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

// A name's position is its kind and also the row of the default compositions, so both tables must
// keep the same order. Kind 4 has a row but no name.
const char* const kNombresClase[] = {"AsaltoMuralla", "BarridoMuralla", "BarridoRaso",
                                     "AtaquePuerta"};

// A default role: its weight, its group's name (null: any troop), whether it converts.
struct TRolDefecto {
    // Counts against the sum of its row and not against 100. Each default row adds up to 96, so a
    // weight of 24 asks for a quarter of the wave.
    float peso;
    const char* grupo;
    // Whether a shortfall in this role may be covered by builders or by troops that can turn
    // light.
    bool convertible;
};
constexpr int kRolesDefecto = 6;
// By kind; kind 4 has five roles (the last entry has no weight and is left out).
constexpr TRolDefecto kComposicionesDefecto[kNumComposicionesOleada][kRolesDefecto] = {
    {{24, "FORT_ESCALAS", true},
     {18, "FORT_TORRE_ASALTO", true},
     {18, "FORT_MELEE_PESADA", false},
     {18, "FORT_PIQUEROS", false},
     {10, "FORT_DISTANCIA", false},
     {8, nullptr, false}},
    {{24, "FORT_CATAPULTAS", true},
     {18, "FORT_DISTANCIA", false},
     {18, "FORT_CABALLERIA_ARQUERA", false},
     {18, "FORT_ESCALAS", true},
     {10, "FORT_TORRE_ASALTO", true},
     {8, nullptr, false}},
    {{24, "FORT_CABALLERIA_PESADA", false},
     {18, "FORT_CABALLERIA_ARQUERA", false},
     {18, "FORT_BALLESTAS", true},
     {18, "FORT_PIQUEROS", false},
     {10, "FORT_MELEE_LIGERA", false},
     {8, nullptr, false}},
    {{24, "FORT_CABALLERIA_PESADA", false},
     {18, "FORT_CABALLERIA_ARQUERA", false},
     {18, "FORT_BALLESTAS", true},
     {18, "FORT_ARIETE", true},
     {10, "FORT_MELEE_PESADA", false},
     {8, nullptr, false}},
    {{24, "FORT_ESPECIALES", false},
     {18, "FORT_ESCALAS", true},
     {18, "FORT_CATAPULTAS", true},
     {18, "FORT_CABALLERIA_PESADA", false},
     {18, nullptr, false},
     {0, nullptr, false}},
};
// The groups whose troops may be turned into light infantry, in the order they are tried.
const char* const kGruposTransformables[] = {"FORT_PIQUEROS", "FORT_DISTANCIA"};
// Men a role needs when its group has no unit of the troop's race.
constexpr int32_t kHombresSinUnidad = 8;
// The smallest record of one composition entry: its presence byte.
constexpr int64_t kBytesMinimosComposicion = 1;
// A role: weight, group presence, convertible flag.
constexpr int64_t kBytesMinimosRol = 6;
// A selected troop: three presence bytes.
constexpr int64_t kBytesMinimosSeleccion = 3;

// The cast relies on a troop's definition being a unit definition.
const char* RazaDe(const CTropa* tropa) {
    const auto* unidad = static_cast<const TDefUnidad*>(tropa->DarDefinicion());
    return unidad ? unidad->raza : "";
}

// The group's unit for the troop's race; none without group or unit.
TDefUnidad* UnidadDeRol(CGrupoTipoTropa* grupo, const CTropa* tropa) {
    TUnidadTipoTropa* entrada = grupo ? grupo->BuscarPorRaza(RazaDe(tropa)) : nullptr;
    return entrada ? entrada->unidad : nullptr;
}

// The places of the unit's standard formation.
int32_t TamanoFormacion(const TDefUnidad* unidad) {
    // A unit without a standard formation counts as size 0, so TieneHombresPara asks no men for
    // it.
    return unidad && unidad->formacionEstandar ? unidad->formacionEstandar->maximoUnidades : 0;
}

int32_t HombresDe(const CTropa* tropa) { return tropa->DarUnidades().DarNumElementos(); }

// Goes through every group, since the caller does not know which one holds the troop. A group left
// empty stays in the list.
void QuitarDeGrupos(CGruposTropas* grupos, CTropa* tropa) {
    for (auto* grupo = grupos->DarCabeza(); grupo; grupo = grupo->siguiente) {
        if (auto* nodo = grupo->elemento->Buscar(tropa)) {
            grupo->elemento->QuitarNodo(nodo);
        }
    }
}

}  // namespace

// Letter case is ignored, so "barridoraso" gives 2. A null or unknown name gives OLEADA_SIN_CLASE.
int32_t ClaseOleadaFortaleza(const char* nombre) {
    for (int32_t clase = 0; clase < static_cast<int32_t>(std::size(kNombresClase)); ++clase) {
        if (nombre && CompararSinMayusculas(nombre, kNombresClase[clase]) == 0) {
            return clase;
        }
    }
    return OLEADA_SIN_CLASE;
}

// Old contents are dropped first, so it can be called again. Without a brain the compositions are
// still built, but their roles have no group.
int CComposicionOleadaFortaleza::Init(CCerebroIA* nuevoCerebro) {
    End();
    cerebro = nuevoCerebro;
    admitirEspeciales = true;
    CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    // A group the side does not have comes back as null, just like a role without a name;
    // TomarCuotas lets such a role take any admitted troop.
    auto buscar = [tipos](const char* nombre) {
        return tipos && nombre ? tipos->BuscarGrupo(nombre) : nullptr;
    };
    for (const char* nombre : kGruposTransformables) {
        // Groups not found are left out, so the list holds no null pointers after Init.
        if (CGrupoTipoTropa* grupo = buscar(nombre)) {
            gruposTransformables.push_back(grupo);
        }
    }
    for (const auto& roles : kComposicionesDefecto) {
        // Added for each row without condition, because the position in the vector is the kind.
        composiciones.push_back(std::make_unique<TComposicionRoles>());
        for (const TRolDefecto& rol : roles) {
            // The filler entries are dropped here, and the total is summed from the roles that are
            // kept.
            if (rol.peso > 0.0f) {
                composiciones.back()->roles.push_back({rol.peso, buscar(rol.grupo), rol.convertible});
                composiciones.back()->pesoTotal += rol.peso;
            }
        }
    }
    iniciada = true;
    return 0;
}

void CComposicionOleadaFortaleza::End() {
    if (iniciada) {
        Vaciar();
        iniciada = false;
    }
}

// Troops and unit groups are only pointed at and live on; the compositions are owned here and go
// with the vector.
void CComposicionOleadaFortaleza::Vaciar() {
    seleccion.clear();
    composiciones.clear();
    gruposTransformables.clear();
}

// Null for a kind out of range, and also for an entry that a load found marked as absent, so
// callers have to test the result.
TComposicionRoles* CComposicionOleadaFortaleza::Composicion(int32_t clase) const {
    return clase >= 0 && clase < static_cast<int32_t>(composiciones.size())
               ? composiciones[static_cast<size_t>(clase)].get()
               : nullptr;
}

const TComposicionRoles* CComposicionOleadaFortaleza::DarComposicion(int32_t clase) const {
    return Composicion(clase);
}

// The kind itself stays. With a total of 0 it has no roles to fill, and composing takes any
// admitted troops until AnyadirRol adds some.
void CComposicionOleadaFortaleza::ReiniciarComposicion(int32_t clase) {
    if (TComposicionRoles* composicion = Composicion(clase)) {
        composicion->pesoTotal = 0.0f;
        composicion->roles.clear();
    }
}

void CComposicionOleadaFortaleza::AnyadirRol(int32_t clase, const TElementoRol& rol) {
    if (TComposicionRoles* composicion = Composicion(clase)) {
        composicion->roles.push_back(rol);
        // The total must follow every change to the roles, since each share is divided by it.
        composicion->pesoTotal += rol.peso;
    }
}

// --- composing ---

bool CComposicionOleadaFortaleza::ComponerOleadaFortaleza(int32_t clase,
                                                          const std::vector<int32_t>& candidatas,
                                                          int32_t n, const TVector2D& punto,
                                                          bool admitir, bool* sinFaltas) {
    seleccion.clear();
    // Kept as a member because Admitida reads it while troops are being taken, and the record
    // saves it.
    admitirEspeciales = admitir;
    CListaHandles handles;
    for (int32_t id : candidatas) {
        handles.AnyadirAlFinal(id);
    }
    CListaTropas tropas;
    HandlesATropas(&handles, &tropas, cerebro ? cerebro->DarMundo() : nullptr, true);
    CGruposTropas grupos;
    AgruparTropasCercanas(&tropas, &grupos, -1.0f);
    // Has to come before any taking: Tomar starts at the head of the list, so this order decides
    // which groups are used first.
    OrdenarGruposPorDistancia(&grupos, punto);

    const auto admitida = [this](CTropa* tropa) { return Admitida(tropa); };
    const TComposicionRoles* composicion = Composicion(clase);
    bool completa = false;
    bool cubierta = false;
    // Without roles there is nothing to fall short in, so the wave is complete and covered if n
    // troops were found.
    if (!composicion || composicion->pesoTotal == 0.0f) {
        completa = Tomar(&grupos, n, nullptr, true, admitida) == n;
        cubierta = completa;
    } else {
        std::vector<TFalta> faltas;
        // The order matters: troops that fit a role come first, and only the shortfalls left by
        // them go on to builders and then to troops that can turn light.
        TomarCuotas(&grupos, *composicion, n, &faltas);
        CubrirConConstructores(&grupos, &faltas);
        CubrirConTransformables(&grupos, &faltas);
        cubierta = faltas.empty();
        completa = true;
        if (!faltas.empty()) {
            // The two covering steps leave their troops in the groups so that they can serve a
            // second role. They are taken out here, or the last filling could pick them again.
            for (const TTropaSeleccionada& elegida : seleccion) {
                QuitarDeGrupos(&grupos, elegida.tropa);
            }
            int32_t resto = 0;
            for (const TFalta& falta : faltas) {
                resto += falta.cuantas;
            }
            // Any troop will do now, which makes the wave complete but not covered. If 2 are
            // missing in one role and 1 in another, 3 more troops give true, while sinFaltas still
            // gets false.
            completa = Tomar(&grupos, resto, nullptr, true, admitida) == resto;
        }
    }
    if (sinFaltas) {
        *sinFaltas = cubierta;
    }
    // The groups were built for this call only; the selection points at the troops and not at
    // these lists.
    LiberarListaDeListas(&grupos);
    return completa;
}

// Takes up to cuantas troops that meet the condition, from the first group on, and returns how
// many it got. Each is entered in the selection at once, so a condition that reads the selection
// sees the earlier picks.
int32_t CComposicionOleadaFortaleza::Tomar(CGruposTropas* grupos, int32_t cuantas,
                                           CGrupoTipoTropa* grupoRol, bool quitar,
                                           const TCondicion& condicion) {
    int32_t tomadas = 0;
    for (auto* grupo = grupos->DarCabeza(); grupo && tomadas < cuantas; grupo = grupo->siguiente) {
        CListaTropas* lista = grupo->elemento;
        for (auto* nodo = lista->DarCabeza(); nodo && tomadas < cuantas;) {
            // Read before the node may be removed, since it could not be followed afterwards.
            auto* siguiente = nodo->siguiente;
            if (condicion(nodo->elemento)) {
                Seleccionar(nodo->elemento, grupoRol);
                ++tomadas;
                if (quitar) {
                    lista->QuitarNodo(nodo);
                }
            }
            nodo = siguiente;
        }
    }
    return tomadas;
}

void CComposicionOleadaFortaleza::TomarCuotas(CGruposTropas* grupos,
                                              const TComposicionRoles& composicion, int32_t n,
                                              std::vector<TFalta>* faltas) {
    // With n = 10 and the first default row the shares are 2.5, three times 1.875, 1.04 and 0.83,
    // which round to 2, 2, 2, 2, 1 and 1.
    for (const TElementoRol& rol : composicion.roles) {
        // Halves go to the even neighbour, so equal shares do not all round the same way.
        const auto cuota = static_cast<int32_t>(
            std::nearbyint(static_cast<float>(n) * rol.peso / composicion.pesoTotal));
        // A role too light for a whole troop is passed over and leaves no shortfall.
        if (cuota <= 0) {
            continue;
        }
        // Taken without a role group, so these troops carry no unit to build, and they leave the
        // groups so that no later role finds them.
        const int32_t encontradas =
            Tomar(grupos, cuota, nullptr, true, [this, &rol](CTropa* tropa) {
                return Admitida(tropa) && (!rol.grupo || rol.grupo->ContieneTropa(tropa));
            });
        if (encontradas < cuota) {
            // Only the missing part is noted: a share of 4 with 3 found leaves a shortfall of 1.
            faltas->push_back({cuota - encontradas, rol.grupo, rol.convertible});
        }
    }
}

void CComposicionOleadaFortaleza::CubrirConConstructores(CGruposTropas* grupos,
                                                         std::vector<TFalta>* faltas) {
    for (auto falta = faltas->begin(); falta != faltas->end();) {
        // A role whose group the side lacks names no unit to build: nobody stands in for it.
        if (falta->convertible && falta->grupo) {
            CGrupoTipoTropa* grupo = falta->grupo;
            // The troops stay in their groups, so one with enough men can cover another role too.
            // Within one call each troop is met only once.
            falta->cuantas -= Tomar(grupos, falta->cuantas, grupo, false, [this, grupo](CTropa* t) {
                return t->PuedeConstruir() && TieneHombresPara(t, grupo);
            });
        }
        // Erasing yields the next entry, so the iterator is stepped on only when the entry stays.
        falta = falta->cuantas <= 0 ? faltas->erase(falta) : std::next(falta);
    }
}

void CComposicionOleadaFortaleza::CubrirConTransformables(CGruposTropas* grupos,
                                                          std::vector<TFalta>* faltas) {
    // The outer loop runs over the groups, so the first group is tried on every open shortfall
    // before the second is touched.
    for (CGrupoTipoTropa* transformable : gruposTransformables) {
        for (auto falta = faltas->begin(); falta != faltas->end();) {
            if (falta->convertible && falta->grupo) {
                CGrupoTipoTropa* grupo = falta->grupo;
                falta->cuantas -=
                    Tomar(grupos, falta->cuantas, grupo, false, [&](CTropa* t) {
                        return t->PuedeTransformarALigera(false) &&
                               transformable->ContieneTropa(t) && TieneHombresPara(t, grupo);
                    });
            }
            falta = falta->cuantas <= 0 ? faltas->erase(falta) : std::next(falta);
        }
    }
}

bool CComposicionOleadaFortaleza::Admitida(const CTropa* tropa) const {
    return admitirEspeciales || !tropa->EsUnidadEspecialSola();
}

// The result points into seleccion and holds only until another troop is added.
TTropaSeleccionada* CComposicionOleadaFortaleza::BuscarSeleccionada(const CTropa* tropa) {
    for (TTropaSeleccionada& elegida : seleccion) {
        if (elegida.tropa == tropa) {
            return &elegida;
        }
    }
    return nullptr;
}

// The first choice fills rolA and a second one rolB. A third would overwrite rolB, which
// TieneHombresPara prevents by refusing a troop that has both.
void CComposicionOleadaFortaleza::Seleccionar(CTropa* tropa, CGrupoTipoTropa* grupoRol) {
    TDefUnidad* unidad = UnidadDeRol(grupoRol, tropa);
    if (TTropaSeleccionada* elegida = BuscarSeleccionada(tropa)) {
        elegida->rolB = unidad;
    } else {
        seleccion.push_back({tropa, unidad, nullptr});
    }
}

// Men already bound to a first role are not counted again. A troop of 40 whose first unit needs 24
// has 16 left: enough for a second unit of 16, not for one of 20.
bool CComposicionOleadaFortaleza::TieneHombresPara(CTropa* tropa, CGrupoTipoTropa* grupoRol) {
    int32_t hombres = HombresDe(tropa);
    if (const TTropaSeleccionada* elegida = BuscarSeleccionada(tropa)) {
        // Chosen without a unit, the troop has no known number of men bound to its first role, so
        // it is not given a second.
        if (elegida->rolB || !elegida->rolA) {
            return false;
        }
        hombres -= TamanoFormacion(elegida->rolA);
    }
    const TDefUnidad* unidad = UnidadDeRol(grupoRol, tropa);
    return hombres >= (unidad ? TamanoFormacion(unidad) : kHombresSinUnidad);
}

// --- the record ---

int CComposicionOleadaFortaleza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The old state goes first, and the brain is taken from the context at once, because the
        // steps below find the world and the unit groups through it.
        End();
        cerebro = contexto->DarCerebroIA();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarSeleccion(archivo, contexto);
    if (resultado == 0) resultado = SerializarComposiciones(archivo, contexto);
    if (resultado == 0) resultado = SerializarTransformables(archivo, contexto);
    if (resultado == 0) resultado = archivo->SerializarBool(&admitirEspeciales);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // After a failed load the half-read lists are emptied, and End has already cleared iniciada.
    // Saving changes nothing here.
    if (!archivo->Escribiendo()) {
        if (resultado == 0) {
            iniciada = true;
        } else {
            Vaciar();
        }
    }
    return resultado;
}

int CComposicionOleadaFortaleza::SerializarSeleccion(CArchivo* archivo,
                                                     CContextoSerializacion* contexto) {
    int resultado = 0;
    // When saving this is the true size; when loading it is overwritten by the stored one.
    auto cuenta = static_cast<int32_t>(seleccion.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Checked against the least bytes an entry takes before the vector grows, so a damaged
        // count fails instead of claiming memory.
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosSeleccion)) {
            return 1;
        }
        seleccion.resize(static_cast<size_t>(cuenta));
    }
    // The brain's world is preferred; the context's serves when there is no brain.
    CMundo* mundo = cerebro ? cerebro->DarMundo() : contexto->DarMundo();
    for (TTropaSeleccionada& elegida : seleccion) {
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
        SerializarRefTropa(archivo, contexto, &resultado, &elegida.tropa, mundo);
        if (resultado == 0 && !elegida.tropa) {
            resultado = 1;  // a selected troop that is gone
        }
        SerializarRefDefUnidad(archivo, contexto, &resultado, &elegida.rolA);
        SerializarRefDefUnidad(archivo, contexto, &resultado, &elegida.rolB);
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

int CComposicionOleadaFortaleza::SerializarComposiciones(CArchivo* archivo,
                                                         CContextoSerializacion* contexto) {
    int resultado = 0;
    auto cuenta = static_cast<int32_t>(composiciones.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosComposicion)) {
            return 1;
        }
        // New entries are null pointers until their presence byte says otherwise.
        composiciones.resize(static_cast<size_t>(cuenta));
    }
    for (auto& composicion : composiciones) {
        bool presente = composicion != nullptr;
        if (resultado == 0) resultado = archivo->SerializarBool(&presente);
        // After a failure the remaining rounds do nothing, and the error is returned at the end.
        if (resultado != 0 || !presente) {
            continue;
        }
        // Happens only when loading: a saved entry marked as present already exists.
        if (!composicion) {
            composicion = std::make_unique<TComposicionRoles>();
        }
        resultado = SerializarComposicion(archivo, contexto, composicion.get());
    }
    return resultado;
}

int CComposicionOleadaFortaleza::SerializarComposicion(CArchivo* archivo,
                                                       CContextoSerializacion* contexto,
                                                       TComposicionRoles* composicion) {
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    int resultado = SaltarBloqueArchivo(archivo);
    // The total is stored and read back as it is, not summed again from the roles.
    if (resultado == 0) resultado = archivo->SerializarFloat(&composicion->pesoTotal);
    auto cuenta = static_cast<int32_t>(composicion->roles.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosRol)) {
            return 1;
        }
        composicion->roles.resize(static_cast<size_t>(cuenta));
    }
    for (TElementoRol& rol : composicion->roles) {
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
        if (resultado == 0) resultado = archivo->SerializarFloat(&rol.peso);
        // The group is only referred to in the record, and a load looks it up among the brain's
        // troop types.
        SerializarRefGrupoTipoTropa(archivo, contexto, &resultado, &rol.grupo, tipos);
        if (resultado == 0) resultado = archivo->SerializarBool(&rol.convertible);
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

int CComposicionOleadaFortaleza::SerializarTransformables(CArchivo* archivo,
                                                          CContextoSerializacion* contexto) {
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    int resultado = 0;
    auto cuenta = static_cast<int32_t>(gruposTransformables.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, 1)) {
            return 1;
        }
        gruposTransformables.resize(static_cast<size_t>(cuenta));
    }
    // A reference to the pointer itself, so that a load writes the group it finds into the vector.
    for (CGrupoTipoTropa*& grupo : gruposTransformables) {
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
        SerializarRefGrupoTipoTropa(archivo, contexto, &resultado, &grupo, tipos);
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}
