/*
 * Turns script calls about zones into lookups and geometry tests on the world's zone list. Each
 * built-in wraps its arguments in CArgumentosScript, finds a zone by handle or by name, and leaves
 * its answer in resultado; the integer it returns is 0 even when the request fails, so a script
 * sees failure only as a null handle, false or 0. Creation runs through DevolverZonaNueva and
 * DevolverHandleZona, crossing queries read the entrados and salidos bits stored in the zone's
 * entry, and counting queries walk a civilization's troops through RecorrerTropasEnZona. Nothing
 * here sets those crossing bits.
 */
#include "script/FuncionesZonas.h"

#include <cstring>
#include <new>
#include <vector>

#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/FuncionesTropas.h"
#include "script/HandleMundo.h"
#include "script/SalidaScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// Civilization indices past 7 never appear in a zone's marks.
constexpr int32_t kMascaraMarcas = 0xFF;

// The civilization mask argument at that index, its low 8 bits; 0 when absent.
uint8_t LeerMascara(const CArgumentosScript& args, int indice) {
    // A mask of 256 has no low bits and becomes 0, which matches no mark, the same outcome as
    // leaving the argument out.
    return uint8_t(args.EnteroO(indice, 0) & kMascaraMarcas);
}

// The entry that holds the zone; null when the zone left the list.
TEntradaZona* BuscarEntradaDeZona(CMundo* mundo, const CZona* zona) {
    if (!mundo || !zona) {
        return nullptr;
    }
    // Compares addresses only and does not read through the zona argument, so a pointer to a zone
    // that is no longer listed is simply not found.
    for (CIteradorLista<TEntradaZona*> it(&mundo->DarListaZonas().DarEntradas()); !it.Terminado();
         it.Siguiente()) {
        if (it.DarElemento()->zona == zona) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

// The zone list's entry of that name, silent when there is none.
TEntradaZona* BuscarZonaCallada(CMundo* mundo, const char* nombre) {
    return mundo && nombre ? mundo->DarListaZonas().BuscarPorNombre(nombre) : nullptr;
}

// The entered or left marks of the zone a handle argument refers to, against
// the mask argument.
bool MarcasHandle(CMundo* mundo, const CArgumentosScript& args, uint8_t TEntradaZona::*marcas) {
    // The member pointer picks entrados or salidos, so both handle queries share this path. The
    // kind asked of args.Handle has to agree with the class in the cast. The entry is looked up
    // again on each call because the handle knows the zone, while the marks live in the list's
    // entry.
    auto* handle = static_cast<CHandleTrgZona*>(args.Handle(0, kHandleZona));
    const TEntradaZona* entrada = handle ? BuscarEntradaDeZona(mundo, handle->DarZona()) : nullptr;
    return entrada && (entrada->*marcas & LeerMascara(args, 1)) != 0;
}

// Index 3 gives 8, the fourth bit of a zone's marks. An index outside 0 to 7 gives 0, which
// matches nothing and keeps the shift within the byte.
uint8_t BitCivilizacion(const CCivilizacion& civilizacion) {
    const int32_t indice = civilizacion.DarIndice();
    return indice >= 0 && indice < 8 ? uint8_t(1u << indice) : 0;
}

// A troop counts as one point, its own position: soldiers straggling across the border do not
// change the answer. An entry without a zone contains nobody.
bool TropaEnZona(const CTropa& tropa, const TEntradaZona& entrada) {
    return entrada.zona && entrada.zona->Contiene(tropa.DarPosicion2D());
}

// Visits each troop of the civilization named first with whether it stands in the zone named
// second; false, each diagnosed, when either name is unknown.
template <class Visitar>
bool RecorrerTropasEnZona(CMundo* mundo, const CArgumentosScript& args, Visitar visitar) {
    CCivilizacion* civilizacion = BuscarCivilizacionScript(mundo, args.Texto(0));
    // The zone is looked up only once the civilization is known, so a call with two wrong names
    // stops at the first. The visitor does not run at all in that case, and callers keep their
    // starting totals.
    const TEntradaZona* entrada = civilizacion ? BuscarZonaScript(mundo, args.Texto(1)) : nullptr;
    if (!entrada) {
        return false;
    }
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        visitar(*it.DarElemento(), TropaEnZona(*it.DarElemento(), *entrada));
    }
    return true;
}

bool EsFamiliar(const CTropa& tropa) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    return tipo && (tipo->flags & FLAG_FAMILIAR) != 0;
}

// Dead soldiers can still be in the troop's list, so the list length would overcount: ten nodes
// with three at 0 life give 7. Empty nodes are skipped too.
int32_t ContarUnidadesVivas(const CTropa& tropa) {
    int32_t vivas = 0;
    for (const TNodoLista<CUnidad*>* nodo = tropa.DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        vivas += nodo->elemento && nodo->elemento->DarVida() > 0 ? 1 : 0;
    }
    return vivas;
}

// The soldier id a unit-id buffer holds; diagnoses a wrong handle or record.
bool LeerUnidadBuffer(const CArgumentosScript& args, int32_t* id) {
    auto* buffer = static_cast<CHandleTrgBuffer*>(args.Handle(0, kHandleBuffer));
    if (!buffer) {
        DiagnosticoScript(kErrorNoEsBuffer);
        return false;
    }
    // The record is a four-byte mark followed by the four-byte id. Starting at 0 gives a buffer
    // without data a defined value to compare, and memcpy reads the bytes without assuming they
    // are aligned.
    uint32_t marca = 0;
    if (buffer->DarDatos()) {
        std::memcpy(&marca, buffer->DarDatos(), sizeof marca);
    }
    if (marca != kMarcaBufferIdUnidad) {
        DiagnosticoScript(kErrorBufferSinIniciar);
        return false;
    }
    std::memcpy(id, buffer->DarDatos() + sizeof marca, sizeof *id);
    return true;
}

// Registers a new zone handle on the entry's zone as the result; NULL without
// an entry.
void DevolverHandleZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        const TEntradaZona* entrada) {
    CHandleTrgZona* handle =
        entrada ? new (std::nothrow) CHandleTrgZona(entorno.DarMundoScript()) : nullptr;
    // The handle is registered only after Init accepts the zone. Until then it belongs to this
    // function, which deletes it on failure; registering first would leave the environment holding
    // a deleted pointer. Two requests for one zone give two separate handles.
    if (handle && handle->Init(entrada->zona) != 0) {
        delete handle;
        handle = nullptr;
    }
    if (handle) {
        entorno.RegistrarHandle(handle);
    }
    resultado->PonerHandle(handle);
}

// The four floats of a rectangle's corners or an ellipse's centre and radii;
// absent ones are 0.
void LeerCuatroFloats(const CArgumentosScript& args, float valores[4]) {
    for (int i = 0; i < 4; i++) {
        valores[i] = args.FloatO(i, 0.0f);
    }
}

// The handle of a zone that anyadir adds to the world's list (0 on success); a null handle
// without a world or when the zone is refused.
template <class FAnyadir>
void DevolverZonaNueva(CEntornoScriptJuego& entorno, CValorScript* resultado, FAnyadir anyadir) {
    TEntradaZona* entrada = nullptr;
    CMundo* mundo = entorno.DarMundo();
    // On refusal the entry is cleared again, so whatever anyadir may have stored there cannot
    // reach the script as a handle.
    if (mundo && anyadir(mundo->DarListaZonas(), &entrada) != 0) {
        entrada = nullptr;
    }
    DevolverHandleZona(entorno, resultado, entrada);
}

}  // namespace

namespace zonas_script {

// Arguments 0 and 1 form one corner, 2 and 3 the other. With only 10 and 20 given, the second
// corner is (0, 0), since missing numbers are not refused here. The lambda can hold c by reference
// because it runs before this function returns.
int CrearZonaRectangular(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    float c[4];
    LeerCuatroFloats(CArgumentosScript(argumentos, cuenta), c);
    DevolverZonaNueva(entorno, resultado, [&c](CListaZonas& zonas, TEntradaZona** entrada) {
        return zonas.AnyadirZonaRectangulo(CrearVector2D(c[0], c[1]), CrearVector2D(c[2], c[3]),
                                           false, entrada);
    });
    return 0;
}

// The first pair is the centre; the third and fourth numbers go on separately as radii, not as a
// point.
int CrearZonaEliptica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta) {
    float c[4];
    LeerCuatroFloats(CArgumentosScript(argumentos, cuenta), c);
    DevolverZonaNueva(entorno, resultado, [&c](CListaZonas& zonas, TEntradaZona** entrada) {
        return zonas.AnyadirZonaElipse(CrearVector2D(c[0], c[1]), c[2], c[3], true, entrada);
    });
    return 0;
}

// Takes a flat list of x, z pairs: six numbers make three points, while five numbers or none are
// refused. Reading stops at the first unreadable coordinate, and the half-filled point pushed at
// that moment does no harm because valido keeps the list from being used.
int CrearZonaPoligonal(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    std::vector<TVector2D> puntos;
    bool valido = args.DarCuenta() > 0 && args.DarCuenta() % 2 == 0;
    for (int i = 0; valido && i < args.DarCuenta(); i += 2) {
        TVector2D punto{};
        valido = args.Float(i, &punto.x) && args.Float(i + 1, &punto.z);
        puntos.push_back(punto);
    }
    DevolverZonaNueva(entorno, resultado, [&](CListaZonas& zonas, TEntradaZona** entrada) {
        // An odd or unreadable list of coordinates is refused like a bad polygon.
        return valido ? zonas.AnyadirZonaPoligono(int32_t(puntos.size()), puntos.data(), false,
                                                  entrada)
                      : 1;
    });
    return 0;
}

// An unknown name gives a null handle without a diagnostic, so a script can use this call to test
// whether a zone exists.
int DarZonaPorNombre(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    DevolverHandleZona(entorno, resultado, BuscarZonaCallada(entorno.DarMundo(), args.Texto(0)));
    return 0;
}

// True when at least one civilization in the mask has its entered bit set. With entrados at 8, a
// mask of 10 (bits 1 and 3) matches and a mask of 2 does not.
int HaEntradoCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    resultado->PonerBool(MarcasHandle(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta),
                                      &TEntradaZona::entrados));
    return 0;
}

int HaSalidoCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    resultado->PonerBool(MarcasHandle(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta),
                                      &TEntradaZona::salidos));
    return 0;
}

// Same test as the handle version, but reaching the entry directly by name and without creating a
// handle. An unknown zone reads as false, silently.
int HaEntradoCivilizacionPorNombre(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                   CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const TEntradaZona* entrada = BuscarZonaCallada(entorno.DarMundo(), args.Texto(0));
    resultado->PonerBool(entrada && (entrada->entrados & LeerMascara(args, 1)) != 0);
    return 0;
}

int HanEntradoCivilizacionesEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                   CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    // Set before the checks so that each early return leaves a defined answer.
    resultado->PonerBool(false);
    // The extra one is the zone name, which shares the argument list with the civilizations.
    if (args.DarCuenta() > kMaxCivilizacionesPorLlamada + 1) {
        DiagnosticoScript(kErrorDemasiadasCivs);
        return 0;
    }
    CMundo* mundo = entorno.DarMundo();
    const TEntradaZona* entrada = BuscarZonaScript(mundo, args.Texto(0));
    if (!entrada) {
        return 0;
    }
    uint8_t mascara = 0;
    bool todas = true;
    // The loop goes on after an unknown name, so the remaining names are looked up as well. One
    // unknown name makes the answer false even if another civilization did enter; with all names
    // known, a single entry is enough. A call with only the zone name has an empty mask and is
    // false.
    for (int i = 1; i < args.DarCuenta(); i++) {
        const CCivilizacion* civilizacion = BuscarCivilizacionScript(mundo, args.Texto(i));
        todas = todas && civilizacion;
        mascara |= civilizacion ? BitCivilizacion(*civilizacion) : 0;
    }
    resultado->PonerBool(todas && (entrada->entrados & mascara) != 0);
    return 0;
}

// Counts troops, not soldiers: three troops inside out of four give 75, whatever their sizes. No
// troops gives 0, which also avoids dividing by zero; an unknown name gives 0 as well, so the
// result alone cannot tell these cases apart.
int DarPorcentajeTropasEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta) {
    int32_t dentro = 0;
    int32_t total = 0;
    RecorrerTropasEnZona(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta),
                         [&](const CTropa&, bool enZona) {
                             total++;
                             dentro += enZona ? 1 : 0;
                         });
    resultado->PonerFloat(total > 0 ? float(dentro) * 100.0f / float(total) : 0.0f);
    return 0;
}

// Adds the living soldiers of the troops standing inside, leaving out troops whose type carries
// FLAG_FAMILIAR. Where the troop stands decides for all its soldiers. A troop without a type is
// not excluded.
int DarNumUnidadesEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    int32_t unidades = 0;
    RecorrerTropasEnZona(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta),
                         [&](const CTropa& tropa, bool enZona) {
                             unidades +=
                                 enZona && !EsFamiliar(tropa) ? ContarUnidadesVivas(tropa) : 0;
                         });
    resultado->PonerFloat(float(unidades));
    return 0;
}

int EstaUnidadEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    int32_t id = -1;
    if (!LeerUnidadBuffer(args, &id)) {
        return 0;
    }
    CMundo* mundo = entorno.DarMundo();
    const TEntradaZona* entrada = BuscarZonaScript(mundo, args.Texto(1));
    if (!entrada || !entrada->zona) {
        return 0;
    }
    // The buffer keeps an id rather than a pointer, so the entity is searched afresh and a missing
    // one gives false. The type check rejects an id that now names something other than a soldier.
    // Here the entity's own position is tested, not its troop's.
    const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(id);
    resultado->PonerBool(ente && ente->DarTipo() == TIPO_UNIDAD &&
                         entrada->zona->Contiene(ente->DarPosicion2D()));
    return 0;
}

// Searches the troops of all civilizations and stops at the first match. Types are compared by
// definition pointer, and living soldiers are not checked. An unknown type or zone gives false;
// the zone check also covers a null world, so mundo can be used after it.
int HayTipoUnidadEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CMundo* mundo = entorno.DarMundo();
    const TDefUnidad* tipo = args.Texto(0) ? BuscarDefUnidad(args.Texto(0)) : nullptr;
    const TEntradaZona* entrada = BuscarZonaCallada(mundo, args.Texto(1));
    if (!tipo || !entrada) {
        return 0;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int c = 0; c < civilizaciones.DarNumElementos(); c++) {
        for (CIteradorLista<CTropa*> it(&civilizaciones[c]->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            if (it.DarElemento()->DarDefUnidad() == tipo &&
                TropaEnZona(*it.DarElemento(), *entrada)) {
                resultado->PonerBool(true);
                return 0;
            }
        }
    }
    return 0;
}

}  // namespace zonas_script
