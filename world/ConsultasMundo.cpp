/*
 * Turns troops into id lists and back, splits them into proximity groups and gives null-tolerant
 * access to a troop's strength. One growing loop serves both grouping rules and both entry kinds:
 * it takes the joining rule as a parameter and reads positions through overloads, moving entries
 * from the input list to groups owned by the output. Ids are looked up in the world's entity table
 * at conversion time, so a list of ids can outlive its troops while a list of pointers cannot.
 * Outputs are emptied, or their groups freed, before filling, except where a caller asks to
 * append.
 */
#include "world/ConsultasMundo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "base/Geometria.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/Zona.h"

namespace {

// The queries keep no other state; the flag only tells whether a world has them up.
bool g_iniciadas = false;

// Where an entry stands; false for an entry without a troop, which never joins a group.
bool PosicionDe(const CTropa* tropa, TVector2D* posicion) {
    if (!tropa) {
        return false;
    }
    *posicion = tropa->DarPosicion2D();
    return true;
}

// This overload lets the grouping templates take pairs as they take bare troops; the value plays
// no part in the distance.
bool PosicionDe(const TParTropa& par, TVector2D* posicion) {
    return PosicionDe(par.tropa, posicion);
}

// A group being grown, with the sum and count of its members' points for its centre.
template <class T>
struct TGrupo {
    // Owned by the output list once Agrupar has added it there, so a TGrupo frees nothing when it
    // goes.
    CLista<T>* miembros = nullptr;
    TVector2D suma;
    int32_t conPosicion = 0;
};

// Single linkage: closer than the radius to some member.
template <class T>
bool CercaDeAlguno(const TGrupo<T>& grupo, const TVector2D& candidato, float radio2) {
    TVector2D posicion;
    for (const auto* nodo = grupo.miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The comparison is strict on squared distances: with radius 7 the limit is 49, so a troop
        // exactly 7 away does not join. Members without a position are passed over.
        if (PosicionDe(nodo->elemento, &posicion) &&
            DistanciaPlano2(posicion, candidato) < radio2) {
            return true;
        }
    }
    return false;
}

// The centre of the group with the candidate lies within the radius of the candidate and of
// every member.
template <class T>
bool CentroCercaDeTodos(const TGrupo<T>& grupo, const TVector2D& candidato, float radio2) {
    // The one added for the candidate keeps the divisor above zero even when no member has a
    // position. With members at x 0 and 10 and a candidate at 15, n is 3 and the centre 8.33;
    // under radius 7 the member at 0 is too far from it and the candidate is refused.
    const float n = static_cast<float>(grupo.conPosicion + 1);
    const TVector2D centro =
        CrearVector2D((grupo.suma.x + candidato.x) / n, (grupo.suma.z + candidato.z) / n);
    // Exactly on the radius still counts as inside here, unlike in CercaDeAlguno.
    if (DistanciaPlano2(centro, candidato) > radio2) {
        return false;
    }
    TVector2D posicion;
    for (const auto* nodo = grupo.miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (PosicionDe(nodo->elemento, &posicion) && DistanciaPlano2(posicion, centro) > radio2) {
            return false;
        }
    }
    return true;
}

// The entry leaves the input for the group's tail; false when out of memory (nothing moved).
template <class T>
bool Unir(TGrupo<T>* grupo, CLista<T>* entrada, typename CLista<T>::TNodo* nodo) {
    // The entry is added to the group before it leaves the input, so a failed addition loses
    // nothing.
    if (!grupo->miembros->Anyadir(nodo->elemento)) {
        return false;
    }
    TVector2D posicion;
    if (PosicionDe(nodo->elemento, &posicion)) {
        grupo->suma = CrearVector2D(grupo->suma.x + posicion.x, grupo->suma.z + posicion.z);
        grupo->conPosicion++;
    }
    entrada->QuitarNodo(nodo);
    return true;
}

// The first entry of the input that the rule lets join; null when none.
template <class T, class Regla>
typename CLista<T>::TNodo* BuscarQueSeUna(const TGrupo<T>& grupo, const CLista<T>& entrada,
                                          float radio2, Regla regla) {
    TVector2D posicion;
    for (auto* nodo = entrada.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Entries without a position are skipped, so they stay in the input until they reach its
        // head and start a group of their own.
        if (PosicionDe(nodo->elemento, &posicion) && regla(grupo, posicion, radio2)) {
            return nodo;
        }
    }
    return nullptr;
}

// Consumes the input into groups: the head starts a group, which takes the first entry the rule
// lets join, walking again from the head after each, until a whole walk adds nobody. Stops, with
// the rest left in the input, when out of memory.
template <class T, class Regla>
void Agrupar(CLista<T>* entrada, CLista<CLista<T>*>* salida, float radio, Regla regla) {
    // Only a negative radius means the default; zero is kept, and then CercaDeAlguno joins nobody,
    // since no squared distance is below zero.
    const float r = radio < 0.0f ? kRadioGrupoPorDefecto : radio;
    const float radio2 = r * r;
    while (entrada->DarCabeza()) {
        TGrupo<T> grupo;
        grupo.miembros = new (std::nothrow) CLista<T>;
        if (!grupo.miembros || !salida->Anyadir(grupo.miembros)) {
            delete grupo.miembros;
            return;
        }
        // The head joins without consulting the rule, so each pass of the outer loop removes at
        // least one entry or stops.
        auto* nodo = entrada->DarCabeza();
        while (nodo && Unir(&grupo, entrada, nodo)) {
            // The search restarts at the head because a new member can bring in entries refused
            // before. With CercaDeAlguno, radius 7 and troops at x 0, 12 and 6, the one at 12 is
            // refused first, then joins through the one at 6.
            nodo = BuscarQueSeUna(grupo, *entrada, radio2, regla);
        }
        // A node left over means Unir failed, while null means nobody else fits; going on after a
        // failure could retry the same entry over and over.
        if (nodo) {
            return;
        }
    }
}

// Deletes the inner lists themselves but not the troops they point at; a null outer list is
// accepted.
template <class T>
void LiberarGrupos(CLista<CLista<T>*>* lista) {
    if (!lista) {
        return;
    }
    for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    lista->Vaciar();
}

CTropa* TropaViva(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

void AnyadirTropasEnZona(CListaHandles* salida, CCivilizacion* civilizacion, const CZona& zona) {
    for (const auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento && ContieneTropa(zona, *nodo->elemento)) {
            salida->Anyadir(nodo->elemento->DarHandle());
        }
    }
}

int32_t HandleDe(const CTropa* tropa) {
    return tropa ? tropa->DarHandle() : -1;
}

// A group's place in the order: its first troop's squared distance, rounded; groups without a
// first troop go last.
int64_t ClaveDistancia(const CListaTropas* grupo, const TVector2D& punto) {
    TVector2D posicion;
    const auto* primero = grupo ? grupo->DarCabeza() : nullptr;
    if (!primero || !PosicionDe(primero->elemento, &posicion)) {
        return LLONG_MAX;
    }
    // Rounding makes close distances equal: squared distances 24.6 and 25.3 both give the key 25,
    // and the stable sort then leaves those groups in their former order.
    return std::llrint(DistanciaPlano2(posicion, punto));
}

}  // namespace

void IniciarConsultasMundo() { g_iniciadas = true; }

void TerminarConsultasMundo() { g_iniciadas = false; }

bool ConsultasMundoIniciadas() { return g_iniciadas; }

// --- troop lists ---

void HandlesTropasDeCivilizacion(CListaHandles* salida, CCivilizacion* civilizacion,
                                 bool excluirMarcadas) {
    salida->Vaciar();
    if (!civilizacion) {
        return;
    }
    for (const auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento;
        if (tropa && !(excluirMarcadas && (tropa->DarFlags() & FLAG_TROPA_FUERA_DE_ZONAS) != 0)) {
            salida->Anyadir(tropa->DarHandle());
        }
    }
}

void TropasDeCivilizacionEnZona(CListaHandles* salida, CCivilizacion* civilizacion,
                                const CZona* zona) {
    salida->Vaciar();
    if (civilizacion && zona) {
        AnyadirTropasEnZona(salida, civilizacion, *zona);
    }
}

void TropasHostilesEnZona(CListaHandles* salida, CMundo* mundo, const CCivilizacion* civilizacion,
                          const CZona* zona) {
    salida->Vaciar();
    if (!mundo || !zona) {
        return;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CCivilizacion* otra = civilizaciones[i];
        if (otra != civilizacion && !otra->EsNeutral() &&
            !CivilizacionesAliadas(otra, civilizacion)) {
            AnyadirTropasEnZona(salida, otra, *zona);
        }
    }
}

// --- conversions ---

void HandlesDeTropas(const CListaTropas* tropas, CListaHandles* salida) {
    salida->Vaciar();
    for (const auto* nodo = tropas ? tropas->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        salida->Anyadir(HandleDe(nodo->elemento));
    }
}

void HandlesDePares(const CListaParesTropa* pares, CListaParesHandle* salida) {
    salida->Vaciar();
    for (const auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        salida->Anyadir(TParEnteros{HandleDe(nodo->elemento.tropa), nodo->elemento.valor});
    }
}

void HandlesDeParesSinValor(const CListaParesTropa* pares, CListaHandles* salida) {
    salida->Vaciar();
    for (const auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        salida->Anyadir(HandleDe(nodo->elemento.tropa));
    }
}

void ParesATropas(const CListaParesHandle* pares, CListaParesTropa* salida, CMundo* mundo,
                  bool vaciar) {
    if (vaciar) {
        salida->Vaciar();
    }
    for (const auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        // Pairs whose id finds no live troop are dropped, so the result may be shorter and
        // positions need not match the input.
        if (CTropa* tropa = TropaViva(mundo, nodo->elemento.a)) {
            salida->Anyadir(TParTropa{tropa, nodo->elemento.b});
        }
    }
}

void HandlesATropas(const CListaHandles* ids, CListaTropas* salida, CMundo* mundo, bool vaciar) {
    if (vaciar) {
        salida->Vaciar();
    }
    for (const auto* nodo = ids ? ids->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = TropaViva(mundo, nodo->elemento)) {
            salida->Anyadir(tropa);
        }
    }
}

void LiberarListaDeListas(CGruposTropas* lista) {
    LiberarGrupos(lista);
}

void LiberarListaDeListasPares(CGruposPares* lista) {
    LiberarGrupos(lista);
}

void LiberarListaDeListasHandles(CGruposHandles* lista) {
    LiberarGrupos(lista);
}

// --- grouping ---

void AgruparTropasCercanas(CListaTropas* tropas, CGruposTropas* salida, float radio) {
    LiberarGrupos(salida);
    Agrupar(tropas, salida, radio, CercaDeAlguno<CTropa*>);
}

void AgruparTropasCompactas(CListaTropas* tropas, CGruposTropas* salida, float radio) {
    LiberarGrupos(salida);
    Agrupar(tropas, salida, radio, CentroCercaDeTodos<CTropa*>);
}

void AgruparParesCercanos(CListaParesTropa* pares, CGruposPares* salida) {
    LiberarGrupos(salida);
    Agrupar(pares, salida, kRadioGrupoPorDefecto, CercaDeAlguno<TParTropa>);
}

void AgruparTropasDeCivilizacion(CCivilizacion* civilizacion, CGruposTropas* salida,
                                 float radio) {
    // Agrupar consumes its input, so the grouping works on a copy and the civilization's own list
    // stays whole.
    CListaTropas copia;
    for (const auto* nodo = civilizacion ? civilizacion->DarTropas().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        copia.Anyadir(nodo->elemento);
    }
    AgruparTropasCercanas(&copia, salida, radio);
}

void AgruparHandles(const CListaHandles* ids, CGruposHandles* salida, CMundo* mundo) {
    LiberarGrupos(salida);
    CListaTropas tropas;
    HandlesATropas(ids, &tropas, mundo, true);
    CGruposTropas grupos;
    AgruparTropasCercanas(&tropas, &grupos, -1.0f);
    for (const auto* grupo = grupos.DarCabeza(); grupo; grupo = grupo->siguiente) {
        auto* handles = new (std::nothrow) CListaHandles;
        // Added while still empty, so the output owns the list before it is filled; on failure the
        // groups already done are kept.
        if (!handles || !salida->Anyadir(handles)) {
            delete handles;
            break;
        }
        HandlesDeTropas(grupo->elemento, handles);
    }
    // Reached after the break too: the temporary groups are raw pointers to their inner lists, so
    // these must be freed by hand.
    LiberarGrupos(&grupos);
}

void OrdenarGruposPorDistancia(CGruposTropas* grupos, const TVector2D& punto) {
    std::vector<std::pair<int64_t, CListaTropas*>> orden;
    for (const auto* nodo = grupos ? grupos->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        orden.emplace_back(ClaveDistancia(nodo->elemento, punto), nodo->elemento);
    }
    std::stable_sort(orden.begin(), orden.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t i = 0;
    // Nodes stay where they are and only their elements change; the walk matches the one that
    // filled orden, so i stays in range.
    for (auto* nodo = grupos ? grupos->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        nodo->elemento = orden[i++].second;
    }
}

// --- saving ---

int SerializarParTropa(TParTropa* par, CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!par || !archivo || !contexto) {
        return 1;
    }
    int resultado = 0;
    // The reference reports through an error word instead of a return value, and it does nothing
    // if that word is already set, hence the zero above.
    SerializarRefTropa(archivo, contexto, &resultado, &par->tropa, contexto->DarMundo());
    if (resultado != 0) {
        return resultado;
    }
    return archivo->SerializarEntero32(&par->valor);
}

int SerializarPunto2D(TVector2D* punto, CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!punto || !archivo || !contexto) {
        return 1;
    }
    return SerializarPunto(archivo, punto);
}

// --- strength ---

void DarVidaYMaxima(const CTropa* tropa, int32_t* vida, int32_t* maxima, bool soloEspecial) {
    if (tropa) {
        tropa->DarVidaYMaxima(vida, maxima, soloEspecial);
        return;
    }
    if (vida) {
        *vida = 0;
    }
    if (maxima) {
        *maxima = 0;
    }
}

// Zero also stands for a missing troop, so the result alone does not tell whether there was one.
float DarFraccionVida(const CTropa* tropa, bool soloEspecial) {
    return tropa ? tropa->DarFraccionVida(soloEspecial) : 0.0f;
}

int32_t DarUnidadesCompletas(const CTropa* tropa) {
    return tropa ? tropa->DarUnidadesCompletas() : 0;
}

float DarFraccionUnidades(const CTropa* tropa) {
    return tropa ? tropa->DarFraccionUnidades() : 0.0f;
}
