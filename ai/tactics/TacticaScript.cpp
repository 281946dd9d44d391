/*
 * Turns the tactic names used by scripts into tactic objects through one table. A kind with its
 * own creator is built by it; a kind without one gets a generic CTacticaScript that carries the
 * kind's class name and number, holds its troops and keeps the parameters it is given. The same
 * table serves loading, where CrearTacticaScriptPorTipo makes the empty object and Serialize fills
 * it. The troops and their options live in two parallel vectors that must change together.
 */
#include "ai/tactics/TacticaScript.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "ai/tactics/CreadoresTacticas.h"
#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"

namespace {

// One row ties a script name to the class name and type number the generic tactic is given.
struct TTipoTacticaScript {
    const char* nombre;
    const char* clase;
    int32_t tipo;
    // True compares the name letter for letter, false ignores case: "patrullargrupo" finds its
    // row, "huir" does not find "Huir".
    bool exacto;
    // The kind's own creator; null while scripts still get the stand-in.
    TCreadorTactica crear = nullptr;
};

// The kinds scripts name, in the order they are compared.
const TTipoTacticaScript kTiposTacticaScript[] = {
    {"PatrullarGrupo", "CTacticaPatrullarGrupo", TACTICA_PATRULLAR_GRUPO, false,
     CrearTacticaPatrullarGrupo},
    {"MantenerPosicion", "CTacticaMantenerPosicion", TACTICA_MANTENER_POSICION, false,
     CrearTacticaMantenerPosicion},
    {"CazaYCaptura", "CTacticaCazaYCaptura", TACTICA_CAZA_Y_CAPTURA, false,
     CrearTacticaCazaYCaptura},
    {"AtacarPunto", "CTacticaAtacarPunto", TACTICA_ATACAR_PUNTO, false, CrearTacticaAtacarPunto},
    {"AtacarTropas", "CTacticaAtacarTropas", TACTICA_ATACAR_TROPAS, false,
     CrearTacticaAtacarTropas},
    {"TacticaEscoltar", "CTacticaEscoltar", TACTICA_ESCOLTAR, false},
    {"TacticaEmboscadaYPatrulla", "CTacticaEmboscadaYPatrulla", TACTICA_EMBOSCADA_Y_PATRULLA,
     false, CrearTacticaEmboscadaYPatrulla},
    {"TacticaEmboscar", "CTacticaEmboscar", TACTICA_EMBOSCAR, false, CrearTacticaEmboscar},
    {"TacticaProtegerse", "CTacticaProtegerse", TACTICA_PROTEGERSE, false,
     CrearTacticaProtegerse},
    {"TacticaMostrarRuta", "CTacticaMostrarRuta", TACTICA_MOSTRAR_RUTA, false,
     CrearTacticaMostrarRuta},
    {"ReclutarTropas", "CTacticaReclutarTropas", TACTICA_RECLUTAR_TROPAS, false,
     CrearTacticaReclutarTropas},
    {"AtacarPorPuente", "CTacticaAtacarPorPuente", TACTICA_ATACAR_POR_PUENTE, false,
     CrearTacticaAtacarPorPuente},
    {"Huir", "CTacticaHuir", TACTICA_HUIR, true, CrearTacticaHuir},
    {"DefensaFortaleza", "CTacticaDefensaFortaleza", TACTICA_DEFENSA_FORTALEZA, true,
     CrearTacticaDefensaFortaleza},
    {"AtaqueFrontalFort", "CTacticaAtaqueFrontalFort", TACTICA_ATAQUE_FRONTAL_FORT, true},
    {"SeguirTropa", "CTacticaExploracionSeguir", TACTICA_EXPLORACION_SEGUIR, true,
     CrearTacticaSeguirTropa},
    {"AtaqueDirectoTramposo", "CTacticaAtaqueDirectoTramposo", TACTICA_ATAQUE_DIRECTO_TRAMPOSO,
     true, CrearTacticaAtaqueDirectoTramposo},
};

// Tactics made by name are numbered apart from those a saved game re-creates.
int32_t siguienteIdTactica = 0;

}  // namespace

// The first matching row decides. The arguments and the error buffer go to a kind's own creator;
// the generic tactic does not receive the arguments. A null name matches nothing and ends in the
// error message. A failed allocation also returns null, but writes no message here.
CTactica* CrearTacticaPorNombre(CCerebroIA* cerebro, const char* tipo,
                                const CValorScript* argumentos, int cuenta, char* error,
                                size_t tamError) {
    for (const TTipoTacticaScript& candidato : kTiposTacticaScript) {
        const bool igual = tipo && (candidato.exacto ? std::strcmp(candidato.nombre, tipo) == 0
                                                     : strcasecmp(candidato.nombre, tipo) == 0);
        if (igual && candidato.crear) {
            return candidato.crear(cerebro, argumentos, cuenta, error, tamError);
        }
        if (igual) {
            auto* tactica = new (std::nothrow)
                CTacticaScript(siguienteIdTactica++, candidato.clase, candidato.tipo);
            if (tactica) {
                (void)tactica->Init(cerebro);
            }
            return tactica;
        }
    }
    EscribirMensajeIA(error, tamError, "Táctica [%s] no reconocida!!!!", tipo ? tipo : "(null)");
    return nullptr;
}

// Answers just for kinds without their own creator; another type gives null. The id -1 is
// provisional, since reading the record replaces it, and Init is not called here.
CTactica* CrearTacticaScriptPorTipo(int32_t tipo) {
    for (const TTipoTacticaScript& candidato : kTiposTacticaScript) {
        if (candidato.tipo == tipo && !candidato.crear) {
            return new (std::nothrow) CTacticaScript(-1, candidato.clase, tipo);
        }
    }
    return nullptr;
}

// Appends to whatever the base put in the list; the list must not be null.
void CTacticaScript::GetTropas(CLista<int32_t>* lista) const {
    CTactica::GetTropas(lista);
    for (int32_t idTropa : tropas) {
        lista->AnyadirAlFinal(idTropa);
    }
}

bool CTacticaScript::ContieneTropa(int32_t idTropa) const {
    return std::find(tropas.begin(), tropas.end(), idTropa) != tropas.end();
}

// datos, when given, must point to an int32_t with the troop's option; it is copied. Adding a
// troop again changes nothing, so its first option stays.
void CTacticaScript::AddTropa(int32_t idTropa, void* datos) {
    if (ContieneTropa(idTropa)) {
        return;
    }
    tropas.push_back(idTropa);
    opciones.push_back(datos ? *static_cast<const int32_t*>(datos) : kSinRolTactica);
}

bool CTacticaScript::QuitarTropa(int32_t idTropa) {
    const auto it = std::find(tropas.begin(), tropas.end(), idTropa);
    if (it == tropas.end()) {
        return false;
    }
    // The option goes first because its index is computed from the iterator, which erasing from
    // tropas would invalidate. Removing 9 from {7, 9, 12} erases index 1 in both vectors.
    opciones.erase(opciones.begin() + (it - tropas.begin()));
    tropas.erase(it);
    return true;
}

// Looks the name up among the parameters stored by SetParam; an unknown name gives false.
bool CTacticaScript::GetFlag(const char* nombre) const {
    return parametros.DarBool(nombre, false);
}

int CTacticaScript::SetParam(const CValorScript* valores, int cuenta, char*, size_t) {
    parametros.Poner(valores, cuenta);
    return 0;
}

int CTacticaScript::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    // When writing, this is the real count and the resizes below change nothing; when reading, the
    // archive's value replaces it.
    int32_t numTropas = int32_t(tropas.size());
    SerializarSiOk32(archivo, contexto, &resultado, &id);
    SerializarSiOk32(archivo, contexto, &resultado, &numTropas);
    // Two 32-bit values per troop.
    if (resultado != 0 || numTropas < 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, numTropas, 8))) {
        return 1;
    }
    tropas.resize(size_t(numTropas));
    opciones.resize(size_t(numTropas));
    // Saved as pairs, a troop's id and then its option, not as two separate lists. An error on the
    // way is returned at the end, with the vectors already at their new size.
    for (size_t i = 0; i < tropas.size(); i++) {
        SerializarSiOk32(archivo, contexto, &resultado, &tropas[i]);
        SerializarSiOk32(archivo, contexto, &resultado, &opciones[i]);
    }
    return resultado;
}
