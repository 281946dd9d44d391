/*
 * Keeps the symbols a script declares, owned by a vector in registration order and found by name
 * through a hash of raw pointers to them. Reserved words sit in a second hash that BuscarSimbolo
 * does not look in. Init must come first, as both hashes get their buckets there.
 */
#include "script/TablaSimbolos.h"

int CTablaSimbolosScript::Init() {
    simbolos.clear();
    ambito.clear();
    hayAmbito = false;
    if (hash.Init(kCubetasSimbolosScript) != 0) {
        return 1;
    }
    return reservadas.Init(kCubetasSimbolosScript);
}

int CTablaSimbolosScript::RegistrarReservada(const char* nombre) {
    return reservadas.Insertar(nombre, SIMBOLO_RESERVADO);
}

bool CTablaSimbolosScript::EsReservada(const std::string& nombre) const {
    int32_t clase = 0;
    return reservadas.Buscar(nombre.c_str(), &clase) == 0;
}

std::string CTablaSimbolosScript::NombreRegistrado(const std::string& nombre) const {
    return hayAmbito ? ambito + "::" + nombre : nombre;
}

int CTablaSimbolosScript::RegistrarSimbolo(std::unique_ptr<TSimboloScript> simbolo) {
    if (EsReservada(simbolo->nombre)) {
        return 1;
    }
    // The reserved check above takes the bare name, the limit below the full one: under scope
    // "Main" a name may have 249 characters, since 4 + 2 + 249 = 255.
    const std::string registrado = NombreRegistrado(simbolo->nombre);
    if (registrado.size() > size_t(kLongitudMaximaNombreScript) ||
        hash.Insertar(registrado.c_str(), simbolo.get()) != 0) {
        return 1;
    }
    simbolos.push_back(std::move(simbolo));
    return 0;
}

TSimboloScript* CTablaSimbolosScript::BuscarSimbolo(const std::string& nombre) const {
    TSimboloScript* simbolo = nullptr;
    if (hayAmbito && hash.Buscar(NombreRegistrado(nombre).c_str(), &simbolo) == 0) {
        return simbolo;
    }
    return hash.BuscarElemento(nombre.c_str());
}

void CTablaSimbolosScript::PonerAmbito(const char* nombre) {
    hayAmbito = nombre != nullptr;
    ambito = nombre ? nombre : "";
}
