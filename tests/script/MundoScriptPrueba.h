/*
 * Stands in for the game world behind script handles without building a game object. Each object
 * is an address inside a small private array, so pointer and index convert into each other by
 * arithmetic. Lookups turn ids or names into addresses, getters turn addresses back into indices,
 * and operations that would change the world only add a line to `llamadas`, which a test compares
 * in order. Loading is imitated by handing out the next address of a table, counted by
 * `siguiente`.
 */
#pragma once
// A world for the handles of game objects that records what they ask of it. Its civilizations,
// strategies, objectives, tactics and zones are distinct addresses the script never looks into.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "script/MundoScript.h"

namespace prueba {

class CMundoScriptPrueba : public CMundoScript {
public:
    // Valid indices run from 0 to 7, one byte of each array below per object.
    static constexpr int kObjetos = 8;

    // An index outside 0 to 7 gives null, so a lookup by a bad id is a plain miss.
    CCivilizacion* Civ(int i) { return Objeto<CCivilizacion>(civs, i); }
    CEstrategia* Estrategia(int i) { return Objeto<CEstrategia>(estrategias, i); }
    CObjetivo* Objetivo(int i) { return Objeto<CObjetivo>(objetivos, i); }
    CTactica* Tactica(int i) { return Objeto<CTactica>(tacticas, i); }
    CZona* Zona(int i) { return Objeto<CZona>(zonas, i); }

    int32_t DarIdCivilizacion(const CCivilizacion* civ) override { return Indice(civs, civ); }
    CCivilizacion* BuscarCivilizacionPorId(int32_t id) override { return Civ(id); }
    // "Civ0" to "Civ7".
    CCivilizacion* BuscarCivilizacionPorNombre(const char* nombre) override {
        // Only the lower bound of the digit is tested here; Objeto rejects the rest. "Civ8" passes
        // as valid, becomes index 8 and still comes back null.
        const std::string texto = nombre;
        const bool valido = texto.size() == 4 && texto.rfind("Civ", 0) == 0 && texto[3] >= '0';
        return valido ? Civ(texto[3] - '0') : nullptr;
    }
    // With `muerta` at -1 the eight civilizations are alive, while a null or foreign pointer has
    // index -1 and so counts as dead.
    bool EstaViva(const CCivilizacion* civ) override { return Indice(civs, civ) != muerta; }
    // Civilization i has strategy i.
    CEstrategia* DarEstrategia(CCivilizacion* civ) override {
        return Estrategia(Indice(civs, civ));
    }
    // The assignment is recorded but not kept: DarEstrategia goes on answering strategy i. A null
    // strategy is written as -1.
    void PonerEstrategia(CCivilizacion* civ, CEstrategia* estrategia) override {
        Anotar("PonerEstrategia " + std::to_string(Indice(civs, civ)) + " " +
               std::to_string(Indice(estrategias, estrategia)));
    }

    CCivilizacion* DarCivilizacionEstrategia(const CEstrategia* e) override {
        return Civ(Indice(estrategias, e));
    }
    bool EstaIniciada(const CEstrategia*) override { return true; }
    int32_t DarTipoEstrategia(const CEstrategia*) override { return 6; }
    // The factors keep the kinds apart in a save: strategy 3 writes 300, tactic 3 writes 30.
    int SerializarEstrategia(CEstrategia* e, CArchivo* archivo, CContextoSerializacion*) override {
        return SerializarMarca(Indice(estrategias, e) * 100, archivo);
    }
    CEstrategia* CrearEstrategiaPorTipo(int32_t tipo) override {
        // Type 6 is the one DarTipoEstrategia reports, so a strategy saved under its own type can
        // be made again.
        return CrearPorTipo<CEstrategia>("CrearEstrategia ", tipo, 6, estrategias);
    }
    void DestruirEstrategia(CEstrategia* e) override {
        Anotar("DestruirEstrategia " + std::to_string(Indice(estrategias, e)));
    }
    // The strategy is ignored: ids 0 to 7 are found whichever one is asked.
    CObjetivo* BuscarObjetivo(CEstrategia*, int32_t id) override { return Objetivo(id); }
    void QuitarObjetivo(CEstrategia* e, CObjetivo* o) override {
        Anotar("QuitarObjetivo " + std::to_string(Indice(estrategias, e)) + " " +
               std::to_string(Indice(objetivos, o)));
    }

    int32_t DarIdObjetivo(const CObjetivo* o) override { return Indice(objetivos, o); }
    // Objective i belongs to civilization 1.
    const char* DarNombreCivilizacionObjetivo(const CObjetivo*) override { return "Civ1"; }

    // Tactic i belongs to civilization 2.
    CCivilizacion* DarCivilizacionTactica(const CTactica*) override { return Civ(2); }
    bool EstaActiva(const CTactica*) override { return true; }
    int32_t DarTipoTactica(const CTactica*) override { return 7; }
    int SerializarTactica(CTactica* t, CArchivo* archivo, CContextoSerializacion*) override {
        return SerializarMarca(Indice(tacticas, t) * 10, archivo);
    }
    CTactica* CrearTacticaPorTipo(int32_t tipo) override {
        return CrearPorTipo<CTactica>("CrearTactica ", tipo, 7, tacticas);
    }
    void DestruirTactica(CTactica* t) override {
        Anotar("DestruirTactica " + std::to_string(Indice(tacticas, t)));
    }
    void DevolverTropas(CTactica* t, CEstrategia* e) override {
        Anotar("DevolverTropas " + std::to_string(Indice(tacticas, t)) + " " +
               std::to_string(Indice(estrategias, e)));
    }
    void TacticaCargada(CTactica* t, CCivilizacion* civ) override {
        Anotar("TacticaCargada " + std::to_string(Indice(tacticas, t)) + " " +
               std::to_string(Indice(civs, civ)));
    }

    int32_t DarIdZona(const CZona* z) override { return Indice(zonas, z); }
    CZona* BuscarZonaPorId(int32_t id) override { return Zona(id); }

    std::vector<std::string> llamadas;
    int muerta = -1;    // a civilization that is dead
    int siguiente = 0;  // the next object loading makes

private:
    template <class T>
    static T* Objeto(char* tabla, int i) {
        return i >= 0 && i < kObjetos ? reinterpret_cast<T*>(tabla + i) : nullptr;
    }
    template <class T>
    static int32_t Indice(const char* tabla, const T* objeto) {
        // Compared as integers, since ordering pointers into unrelated objects has no defined
        // result. Null or an object of another table falls outside the range and gives -1.
        const uintptr_t p = reinterpret_cast<uintptr_t>(objeto);
        const uintptr_t inicio = reinterpret_cast<uintptr_t>(tabla);
        return p >= inicio && p < inicio + kObjetos ? int32_t(p - inicio) : -1;
    }
    void Anotar(const std::string& llamada) { llamadas.push_back(llamada); }
    // Strategies and tactics are saved as a mark made of their index.
    static int SerializarMarca(int32_t marca, CArchivo* archivo) {
        return archivo->SerializarEntero32(&marca);
    }
    // Loading asks for an object of its kind's type: the next of the table.
    template <class T>
    T* CrearPorTipo(const char* llamada, int32_t tipo, int32_t tipoPropio, char* tabla) {
        // Recorded before the type is checked, so a refused request leaves its line too.
        Anotar(llamada + std::to_string(tipo));
        // The counter moves only when the type matches, and wraps: the ninth object made is slot 0
        // again. Strategies and tactics share it.
        return tipo == tipoPropio ? Objeto<T>(tabla, siguiente++ % kObjetos) : nullptr;
    }

    char civs[kObjetos] = {};
    char estrategias[kObjetos] = {};
    char objetivos[kObjetos] = {};
    char tacticas[kObjetos] = {};
    char zonas[kObjetos] = {};
};

}  // namespace prueba
