/*
 * Reads a script's tokens by recursive descent and fills a program with symbols, variable offsets,
 * initialisers and triggers whose nested blocks become flat statement lists. Declarations,
 * conditions and statements share one token stream and one symbol table, and names are looked up
 * while expressions are read, so a declaration must come before its uses. A Do block is first
 * built as a tree of nodes, then flattened into entries linked by relative steps. Once the
 * sections have been read, trigger names are checked, the states are prepared and the entry
 * triggers are found, in that order. A failed step returns false up the call chain.
 */
#include "script/Compilador.h"

#include <algorithm>
#include <string>

#include "base/SistemaFicheros.h"
#include "base/TablaHash.h"
#include "script/ErroresScript.h"
#include "script/FlujoTokens.h"
#include "script/ProgramaScript.h"
#include "script/SalidaScript.h"
#include "script/TablaSimbolos.h"
#include "script/TriggerScript.h"

namespace {

// Section words such as "Var", "Trigger" and "Do" are not in this list, nor is "void": the parser
// recognises them by where they stand.
const char* const kPalabrasReservadas[] = {"float", "string", "bool",  "handle", "if",
                                           "else",  "NULL",   "TRUE",  "FALSE"};

// Longest script file name a program records.
constexpr size_t kLongitudNombreFichero = 255;

// The type a declaration word names; -1 for any other token.
int32_t TipoDePalabra(const TTokenScript& token) {
    // The token's kind is tested first, so the quoted string "float" does not count as a type
    // word.
    if (token.tipo != TOKEN_IDENTIFICADOR) return -1;
    if (token.texto == "float") return SCRIPT_FLOAT;
    if (token.texto == "string") return SCRIPT_STRING;
    if (token.texto == "handle") return SCRIPT_HANDLE;
    if (token.texto == "bool") return SCRIPT_BOOL;
    return -1;
}

// Bytes a variable takes in its globals or locals block; floats, handles and pointers share the
// default of 4. Offsets are running sums of these with no padding, so a float declared after a
// lone bool sits at offset 1.
int32_t TamanoVariable(int32_t tipo) {
    switch (tipo) {
    case SCRIPT_STRING: return kTamCargaValor;
    case SCRIPT_BOOL: return 1;
    default: return 4;
    }
}

}  // namespace

// A statement and, for a header, the statements of its block.
struct CCompiladorScript::TNodoBloque {
    TSentenciaScript sentencia;
    std::vector<TNodoBloque> bloque;

    // "else if" has the class SENTENCIA_ELSE too; a plain "else" differs from it by having no
    // expression.
    bool EsCabecera() const {
        return sentencia.clase == SENTENCIA_IF || sentencia.clase == SENTENCIA_ELSE;
    }
};

// The stream and the program are borrowed and must outlive the compiler. The symbol table is the
// program's own, which is how a statement compiled later sees the names the script declared.
CCompiladorScript::CCompiladorScript(CFlujoTokens* flujoTokens, CProgramaScript* programaDestino)
    : flujo(flujoTokens), programa(programaDestino), simbolos(programaDestino->DarSimbolos()) {}

// Looks without advancing. Callers that need the token after Consumir take a copy of it, as
// ParsearDeclaracion does with the name.
const TTokenScript& CCompiladorScript::Mirar() {
    return flujo->Mirar();
}

void CCompiladorScript::Consumir() {
    flujo->Siguiente(&consumido);
}

bool CCompiladorScript::Fallar(int32_t codigo, const TTokenScript& token) {
    AnyadirErrorScript(codigo, &token);
    return false;
}

bool CCompiladorScript::Esperar(const char* simbolo, int32_t codigo) {
    if (!Mirar().EsSimbolo(simbolo)) {
        return Fallar(codigo, Mirar());
    }
    Consumir();
    return true;
}

int CCompiladorScript::ParsearPrograma(const char* nombreFichero) {
    if (programa->Init() != 0 || !RegistrarReservadas()) {
        return 1;
    }
    programa->nombreFichero = nombreFichero ? nombreFichero : "";
    if (programa->nombreFichero.size() > kLongitudNombreFichero) {
        programa->nombreFichero.resize(kLongitudNombreFichero);
    }
    // Sections may come in any order and repeat. A second global Var section continues at the
    // offset where the first one stopped, because tamGlobales is carried over.
    for (;;) {
        const TTokenScript& token = Mirar();
        bool correcto = true;
        if (token.EstaVacio()) {
            break;
        } else if (token.EsIdentificador("Var")) {
            correcto = ParsearVar(-1, &programa->inicializadoresGlobales, &programa->tamGlobales);
        } else if (token.EsIdentificador("Fun")) {
            correcto = ParsearFun();
        } else if (token.EsIdentificador("Trigger")) {
            correcto = ParsearTrigger();
        } else {
            correcto = Fallar(ERR_FALTA_TRIGGER, token);
        }
        if (!correcto) {
            return 1;
        }
    }
    if (!NombresUnicos()) {
        return 1;
    }
    // Must wait until the sections are read: it needs the final size of the globals and the
    // complete trigger list.
    PrepararEstados();
    // Both searches run before their results are combined, so a script lacking both triggers gets
    // both errors queued.
    const bool hayMain =
        BuscarTriggerUnico("Main", ERR_FALTA_MAIN, ERR_VARIOS_MAIN, &programa->indiceMain);
    const bool hayEnd =
        BuscarTriggerUnico("End", ERR_FALTA_END, ERR_VARIOS_END, &programa->indiceEnd);
    return hayMain && hayEnd ? 0 : 1;
}

bool CCompiladorScript::RegistrarReservadas() {
    for (const char* palabra : kPalabrasReservadas) {
        if (simbolos->RegistrarReservada(palabra) != 0) {
            return false;
        }
    }
    return true;
}

template <class FParsearElemento>
bool CCompiladorScript::ParsearBloqueSeccion(FParsearElemento parsearElemento) {
    Consumir();
    if (!Esperar("{", ERR_FALTA_LLAVE_ABIERTA)) {
        return false;
    }
    while (!Mirar().EsSimbolo("}")) {
        // Tested before the element parser runs; otherwise a text that ends inside the section
        // would be reported as a bad type word instead of a missing brace.
        if (Mirar().EstaVacio()) {
            return Fallar(ERR_FALTA_LLAVE_CERRADA, Mirar());
        }
        if (!parsearElemento()) {
            return false;
        }
    }
    Consumir();
    return true;
}

bool CCompiladorScript::ParsearVar(int32_t trigger, CListaSentencias* inicializadores,
                                   int32_t* tamano) {
    return ParsearBloqueSeccion(
        [&] { return ParsearDeclaracion(trigger, inicializadores, tamano); });
}

// A type word, then declarators separated by "," and ended by ";". A declarator is "*" and a
// name (a pointer, no initialiser), or a name parsed as a statement, so that "name = value"
// becomes an initialiser. Each variable is registered before its initialiser is read.
bool CCompiladorScript::ParsearDeclaracion(int32_t trigger, CListaSentencias* inicializadores,
                                           int32_t* tamano) {
    const int32_t tipo = TipoDePalabra(Mirar());
    if (tipo < 0) {
        return Fallar(ERR_TIPO_NO_VALIDO, Mirar());
    }
    Consumir();
    for (;;) {
        // The star belongs to one declarator, not to the type word: "float *a, b;" declares a
        // pointer and a float.
        const bool puntero = Mirar().EsSimbolo("*");
        if (puntero) {
            Consumir();
        }
        // The name is copied but not consumed yet, because a plain variable's name is read again
        // as the start of its initialiser statement.
        const TTokenScript nombre = Mirar();
        if (nombre.tipo != TOKEN_IDENTIFICADOR) {
            return Fallar(ERR_FALTA_NOMBRE_VARIABLE, nombre);
        }
        auto variable = std::make_unique<TSimboloScript>();
        variable->clase = SIMBOLO_VARIABLE;
        variable->global = trigger < 0;
        variable->trigger = variable->global ? -1 : trigger;
        // The offset is the block's size so far. For "float a; bool b; float c;" in an empty block
        // the offsets are 0, 4 and 5, and the size ends at 9.
        variable->desplazamiento = *tamano;
        variable->nombre = nombre.texto;
        variable->tipo = puntero ? TipoPunteroScript(tipo) : tipo;
        const int32_t bytes = TamanoVariable(variable->tipo);
        // Written as a subtraction so the sum cannot overflow. With the limit at 16777216, a float
        // at size 16777212 still fits, and at 16777213 it is refused.
        if (*tamano > kTamMaximoBloqueScript - bytes) {
            return Fallar(ERR_SENTENCIA_NO_VALIDA, nombre);
        }
        // This has to come before the initialiser is parsed: in "a = 1" the name is looked up as
        // an ordinary variable, and would be undefined if it were not in the table yet.
        if (simbolos->RegistrarSimbolo(std::move(variable)) != 0) {
            return Fallar(ERR_SIMBOLO_REDEFINIDO, nombre);
        }
        *tamano += bytes;
        if (puntero) {
            // Just the name is consumed, so "," or ";" must follow; "*p = q" stops at the "=" with
            // the missing semicolon error.
            Consumir();
        } else {
            TSentenciaScript inicializador;
            if (!ParsearSentencia(&inicializador)) {
                return false;
            }
            // A name without a value comes back as SENTENCIA_VACIA and needs no entry. The others
            // are stored in declaration order.
            if (inicializador.clase != SENTENCIA_VACIA) {
                inicializadores->push_back(std::move(inicializador));
            }
        }
        if (Mirar().EsSimbolo(";")) {
            Consumir();
            return true;
        }
        if (!Esperar(",", ERR_FALTA_PUNTO_Y_COMA)) {
            return false;
        }
    }
}

bool CCompiladorScript::ParsearFun() {
    return ParsearBloqueSeccion([this] { return ParsearFuncion(); });
}

// A result type (with "*" for a pointer), the name, the parameters in parentheses and ";". A name
// the table refuses is silently not declared.
bool CCompiladorScript::ParsearFuncion() {
    // "void" is accepted here as a result type, but TipoDePalabra does not know it, so a variable
    // cannot be declared void.
    int32_t tipo = Mirar().EsIdentificador("void") ? SCRIPT_VOID : TipoDePalabra(Mirar());
    if (tipo < 0) {
        return Fallar(ERR_FALTA_TIPO_RETORNO, Mirar());
    }
    Consumir();
    if (Mirar().EsSimbolo("*")) {
        // A negative answer means the type has no pointer form; the error is then placed at the
        // star, which has not been consumed yet.
        tipo = TipoPunteroScript(tipo);
        if (tipo < 0) {
            return Fallar(ERR_FALTA_TIPO_RETORNO, Mirar());
        }
        Consumir();
    }
    const TTokenScript nombre = Mirar();
    if (nombre.tipo != TOKEN_IDENTIFICADOR) {
        return Fallar(ERR_NOMBRE_FUNCION, nombre);
    }
    if (simbolos->BuscarSimbolo(nombre.texto)) {
        return Fallar(ERR_SIMBOLO_REDEFINIDO, nombre);
    }
    Consumir();
    auto funcion = std::make_unique<TSimboloScript>();
    funcion->clase = SIMBOLO_FUNCION;
    funcion->nombre = nombre.texto;
    funcion->tipo = tipo;
    // The conditions run left to right and follow the text's order. The symbol is registered after
    // they pass, so a declaration that fails halfway leaves no function in the table.
    if (!Esperar("(", ERR_FALTA_PARENTESIS_IZQUIERDO) || !ParsearParametros(funcion.get()) ||
        !Esperar(";", ERR_FALTA_PUNTO_Y_COMA)) {
        return false;
    }
    simbolos->RegistrarSimbolo(std::move(funcion));
    return true;
}

// "void" alone, "..." alone or after the others, or typed parameters with names (which are not
// kept), up to the closing parenthesis.
bool CCompiladorScript::ParsearParametros(TSimboloScript* funcion) {
    // Empty parentheses are an error: a function without parameters is declared with "(void)".
    if (Mirar().EsSimbolo(")")) {
        return Fallar(ERR_FALTA_PARENTESIS_DERECHO, Mirar());
    }
    for (;;) {
        const TTokenScript token = Mirar();
        if (token.EsIdentificador("void")) {
            Consumir();
            if (!funcion->parametros.empty()) {
                return Fallar(ERR_VOID_PARAMETRO, token);
            }
            return Esperar(")", ERR_FALTA_PARENTESIS_DERECHO);
        }
        if (token.EsSimbolo("...")) {
            Consumir();
            // Types read before the dots stay in parametros, so "(string s, ...)" still requires
            // one argument of a fitting type at each call.
            funcion->clase = SIMBOLO_FUNCION_ABIERTA;
            return Esperar(")", ERR_FALTA_PARENTESIS_DERECHO);
        }
        int32_t tipo = TipoDePalabra(token);
        if (tipo < 0) {
            return Fallar(ERR_FALTA_TIPO_PARAMETRO, token);
        }
        Consumir();
        if (Mirar().EsSimbolo("*")) {
            Consumir();
            tipo = TipoPunteroScript(tipo);
        }
        if (Mirar().EsSimbolo(",") || Mirar().EsSimbolo(")") || Mirar().EstaVacio()) {
            return Fallar(ERR_FALTA_NOMBRE_PARAMETRO, Mirar());
        }
        Consumir();
        funcion->parametros.push_back(tipo);
        if (!Mirar().EsSimbolo(",")) {
            return Esperar(")", ERR_FALTA_PARENTESIS_DERECHO);
        }
        Consumir();
    }
}

// "Trigger" "name" [Activo|Inactivo] (condition) [Var {...}] Do {...}. From its name on, the
// trigger's name is the symbols' scope, until the next trigger.
bool CCompiladorScript::ParsearTrigger() {
    Consumir();
    const TTokenScript nombre = Mirar();
    if (nombre.tipo != TOKEN_STRING) {
        return Fallar(ERR_FALTA_NOMBRE_TRIGGER, nombre);
    }
    Consumir();
    // The position this trigger will take when it is appended at the end. Its locals are
    // registered with this index before the trigger is in the list, and PrepararEstados later uses
    // it to find their owner.
    const int32_t indice = int32_t(programa->triggers.size());
    auto trigger = std::make_unique<CTriggerScript>();
    trigger->nombre = nombre.texto;
    simbolos->PonerAmbito(nombre.texto.c_str());
    if (!Esperar("[", ERR_FALTA_CORCHETE_ABIERTO)) {
        return false;
    }
    if (!Mirar().EsIdentificador("Activo") && !Mirar().EsIdentificador("Inactivo")) {
        return Fallar(ERR_FALTA_ESTADO_TRIGGER, Mirar());
    }
    trigger->activo = Mirar().EsIdentificador("Activo");
    Consumir();
    // The condition is compiled before the Var section is read, so it can use globals but not the
    // locals this trigger declares.
    if (!Esperar("]", ERR_FALTA_CORCHETE_CERRADO) ||
        !Esperar("(", ERR_FALTA_PARENTESIS_IZQUIERDO) ||
        !ParsearCondicion(&trigger->condicion, ERR_CONDICION_NO_VALIDA) ||
        !Esperar(")", ERR_FALTA_PARENTESIS_DERECHO)) {
        return false;
    }
    if (Mirar().EsIdentificador("Var") &&
        !ParsearVar(indice, &trigger->inicializadores, &trigger->tamLocales)) {
        return false;
    }
    if (!Mirar().EsIdentificador("Do")) {
        return Fallar(ERR_FALTA_DO, Mirar());
    }
    Consumir();
    // ParsearSentencias consumes the closing brace itself, so none is expected after it.
    if (!Esperar("{", ERR_FALTA_LLAVE_ABIERTA) || !ParsearSentencias(&trigger->sentencias)) {
        return false;
    }
    // The size is final once the Var section has been read; a trigger without one gets an empty
    // block.
    trigger->locales.assign(size_t(trigger->tamLocales), 0);
    programa->triggers.push_back({TEstadoTrigger{}, std::move(trigger)});
    return true;
}

// A nonzero result from Insertar is taken as a repeated name. The error carries no token because
// the whole text has already been read.
bool CCompiladorScript::NombresUnicos() {
    CTablaHash<int32_t> nombres;
    if (nombres.Init(kCubetasNombresTriggers) != 0) {
        return false;
    }
    for (const auto& entrada : programa->triggers) {
        if (nombres.Insertar(entrada.trigger->nombre.c_str(), 0) != 0) {
            AnyadirErrorScript(ERR_TRIGGERS_REPETIDOS, nullptr);
            return false;
        }
    }
    return true;
}

// The zeroed globals block, every trigger state idle over it, the handle variables of each
// block, and room for the deepest expression's temporaries.
void CCompiladorScript::PrepararEstados() {
    // The globals get their storage before the loop hands BloqueGlobales to the states, since
    // resizing afterwards could move the block they point at.
    programa->globales.assign(size_t(programa->tamGlobales), 0);
    // The states share one stack, so it is sized for the largest need and not the sum: needs of 3,
    // 7 and 5 reserve 7.
    int temporales = DarTemporales(programa->inicializadoresGlobales);
    for (auto& entrada : programa->triggers) {
        entrada.estado = TEstadoTrigger{};
        entrada.estado.globales = programa->BloqueGlobales();
        entrada.estado.pila = &programa->pila;
        temporales = std::max(temporales, entrada.trigger->DarTemporales());
    }
    programa->pila.Asegurar(temporales);
    for (const auto& simbolo : simbolos->DarSimbolos()) {
        // Pointers to handles have another type and are skipped; the offsets of plain handles go
        // to the program's list or to their trigger's list.
        if (simbolo->clase != SIMBOLO_VARIABLE || simbolo->tipo != SCRIPT_HANDLE) {
            continue;
        }
        if (simbolo->global) {
            programa->handlesGlobales.push_back(simbolo->desplazamiento);
        } else {
            programa->triggers[size_t(simbolo->trigger)].trigger->handlesLocales.push_back(
                simbolo->desplazamiento);
        }
    }
}

// The one active trigger of that name whose condition is the constant TRUE.
bool CCompiladorScript::BuscarTriggerUnico(const char* nombre, int32_t sinNinguno,
                                           int32_t conVarios, int32_t* indice) {
    int cuenta = 0;
    for (size_t i = 0; i < programa->triggers.size(); i++) {
        const CTriggerScript& trigger = *programa->triggers[i].trigger;
        // A trigger with the right name that is inactive or has a real condition does not count,
        // so it is reported as if there were none.
        if (trigger.nombre == nombre && trigger.activo && trigger.CondicionSiempreCierta()) {
            *indice = int32_t(i);
            cuenta++;
        }
    }
    if (cuenta == 1) {
        return true;
    }
    *indice = -1;
    AnyadirErrorScript(cuenta == 0 ? sinNinguno : conVarios, nullptr);
    return false;
}

// Statements up to the "}" that closes the Do block, blocks nested by "{" and "}". The tree they
// make is then laid out flat.
bool CCompiladorScript::ParsearSentencias(CListaSentencias* lista) {
    std::vector<TNodoBloque> raiz;
    // The lists of the blocks still open, innermost last. Nodes are appended to the innermost list
    // alone, so the outer vectors do not grow while it is open and the pointers into them stay
    // valid.
    std::vector<std::vector<TNodoBloque>*> abiertos = {&raiz};
    for (;;) {
        const TTokenScript token = Mirar();
        // Without this test a stray ")" would loop for ever: ParsearSentencia treats it as the end
        // of an empty expression and consumes nothing. The end of the text would do the same.
        if (token.EstaVacio() || token.EsSimbolo(")")) {
            return Fallar(ERR_FALTA_LLAVE_CERRADA, token);
        }
        if (token.EsSimbolo("}")) {
            Consumir();
            // The Do block's own list is the first entry, so removing it means its brace has
            // closed. For "if (x) { } }" the count goes 1, 2, 1, 0.
            abiertos.pop_back();
            if (abiertos.empty()) {
                break;
            }
            continue;
        }
        TNodoBloque nodo;
        if (!ParsearSentencia(&nodo.sentencia)) {
            return false;
        }
        // Covers a lone ";" and a variable standing by itself; neither adds an entry to the block.
        if (nodo.sentencia.clase == SENTENCIA_VACIA) {
            if (Mirar().EsSimbolo(";")) Consumir();
            continue;
        }
        if (!nodo.EsCabecera()) {
            if (!Esperar(";", ERR_FALTA_PUNTO_Y_COMA)) return false;
            abiertos.back()->push_back(std::move(nodo));
            continue;
        }
        if (!Esperar("{", ERR_FALTA_LLAVE_ABIERTA)) {
            return false;
        }
        // The Do block's own list is left out of the count, so 256 nested headers are accepted and
        // the 257th fails. This also bounds the recursion of TamanoLista and Aplanar.
        if (int(abiertos.size()) - 1 >= kMaxBloquesAbiertosScript) {
            return Fallar(ERR_SENTENCIA_NO_VALIDA, token);
        }
        // The node is moved into its list first and the address of its block taken there; the
        // local node's block would be gone after this pass.
        abiertos.back()->push_back(std::move(nodo));
        abiertos.push_back(&abiertos.back()->back().bloque);
    }
    // The exit is the index just past the last entry. Positions are taken from the list's size, so
    // the list must be empty on entry.
    Aplanar(&raiz, TamanoLista(raiz), lista);
    return true;
}

// For "if" and "else" just the header is read; the braces and the block are left to
// ParsearSentencias.
bool CCompiladorScript::ParsearSentencia(TSentenciaScript* sentencia) {
    if (Mirar().EsIdentificador("if") || Mirar().EsIdentificador("else")) {
        return ParsearCabecera(sentencia);
    }
    return ParsearExpresionSentencia(sentencia);
}

// "if" (condition), "else", or "else if" (condition).
bool CCompiladorScript::ParsearCabecera(TSentenciaScript* sentencia) {
    sentencia->clase = Mirar().EsIdentificador("if") ? SENTENCIA_IF : SENTENCIA_ELSE;
    Consumir();
    if (sentencia->clase == SENTENCIA_ELSE) {
        if (!Mirar().EsIdentificador("if")) {
            return true;
        }
        Consumir();
    }
    return Esperar("(", ERR_FALTA_PARENTESIS_IZQUIERDO) &&
           ParsearCondicion(&sentencia->expresion, ERR_TIPOS_INCOMPATIBLES) &&
           Esperar(")", ERR_FALTA_PARENTESIS_DERECHO);
}

// An expression that must give something a bool can be made of.
bool CCompiladorScript::ParsearCondicion(std::unique_ptr<CNodoExpresion>* condicion,
                                         int32_t codigo) {
    if (!CompilarExpresion(condicion, 0)) {
        return false;
    }
    // An empty condition leaves the pointer null and fails with the caller's code, as does a type
    // that cannot stand for a bool, such as a pointer.
    if (!*condicion || !TiposCompatibles(condicion->get(), SCRIPT_BOOL)) {
        return Fallar(codigo, Mirar());
    }
    return true;
}

// An empty expression, a variable alone (a declarator), an assignment, or a call.
bool CCompiladorScript::ParsearExpresionSentencia(TSentenciaScript* sentencia) {
    const TTokenScript inicio = Mirar();
    std::unique_ptr<CNodoExpresion> expresion;
    if (!CompilarExpresion(&expresion, 0)) {
        return false;
    }
    sentencia->clase = SENTENCIA_VACIA;
    const TTokenScript& siguiente = Mirar();
    if (!expresion) {
        // A lone "," or "=" would stand still for ever: nothing else can start there.
        return siguiente.EsSimbolo(",") || siguiente.EsSimbolo("=")
                   ? Fallar(ERR_SENTENCIA_NO_VALIDA, siguiente)
                   : true;
    }
    if (expresion->clase == TERMINO_LLAMADA) {
        sentencia->clase = SENTENCIA_LLAMADA;
        sentencia->expresion = std::move(expresion);
        return true;
    }
    // Constants and operators cannot stand as statements: "3;" and "a + 1;" fail here, reported at
    // the expression's first token, which was copied because the stream has moved on.
    if (expresion->clase != TERMINO_VARIABLE) {
        return Fallar(ERR_SENTENCIA_NO_VALIDA, inicio);
    }
    // The separator is left in the stream, so ParsearDeclaracion can see whether another
    // declarator follows.
    if (siguiente.EsSimbolo(",") || siguiente.EsSimbolo(";") || siguiente.EsSimbolo("}")) {
        return true;
    }
    // "=" ends an expression, so the target and the value are compiled apart. In "a = b = 1;" the
    // value is just "b", and the second "=" then fails where the caller wants its separator.
    if (!Esperar("=", ERR_FALTA_IGUAL)) {
        return false;
    }
    std::unique_ptr<CNodoExpresion> valor;
    if (!CompilarExpresion(&valor, 0)) {
        return false;
    }
    if (!valor || !TiposCompatibles(valor.get(), expresion->tipo)) {
        return Fallar(ERR_TIPOS_INCOMPATIBLES, Mirar());
    }
    sentencia->clase = SENTENCIA_ASIGNACION;
    sentencia->destino = std::move(expresion);
    sentencia->expresion = std::move(valor);
    return true;
}

// Entries the node takes laid out flat: one, or a header and its block (an empty block holds a
// jump).
int32_t CCompiladorScript::TamanoBloque(const TNodoBloque& nodo) {
    // Must match exactly what Aplanar appends, because jump targets are computed from these sizes
    // before their entries exist. An "if" with two simple statements takes 3 entries, one with an
    // empty block 2.
    return nodo.EsCabecera() ? 1 + std::max(TamanoLista(nodo.bloque), 1) : 1;
}

int32_t CCompiladorScript::TamanoLista(const std::vector<TNodoBloque>& nodos) {
    int32_t tamano = 0;
    for (const TNodoBloque& nodo : nodos) {
        tamano += TamanoBloque(nodo);
    }
    return tamano;
}

// Lays the nodes out at the end of the list; salida is where control goes once they are done.
// A header followed by "else" headers makes a chain: each header that fails steps to the next
// header of the chain, the last one to the chain's exit, and every block's last entry steps to
// the chain's exit, which for a chain that ends its block is that block's exit.
void CCompiladorScript::Aplanar(std::vector<TNodoBloque>* nodos, int32_t salida,
                                CListaSentencias* lista) {
    // For "if (a) { x; y; } else { z; } w;" the entries are 0 if, 1 x, 2 y, 3 else, 4 z, 5 w, and
    // the exit is 6. The chain's exit is 5, so y gets paso 3 and z gets paso 1; the "if" gets
    // salto 2, leading to entry 3, and the "else" gets salto 1, leading to entry 5.
    size_t i = 0;
    while (i < nodos->size()) {
        TNodoBloque& nodo = (*nodos)[i];
        const int32_t posicion = int32_t(lista->size());
        if (!nodo.EsCabecera()) {
            // The step is relative to the statement's own position: 1 to the next entry, or the
            // distance to the exit for the last node of the block.
            nodo.sentencia.paso = (i + 1 == nodos->size() ? salida : posicion + 1) - posicion;
            lista->push_back(std::move(nodo.sentencia));
            i++;
            continue;
        }
        size_t fin = i + 1;
        // Only "else" headers extend the chain; another "if" starts a chain of its own.
        while (fin < nodos->size() && (*nodos)[fin].sentencia.clase == SENTENCIA_ELSE) {
            fin++;
        }
        int32_t tamanoCadena = 0;
        for (size_t k = i; k < fin; k++) {
            tamanoCadena += TamanoBloque((*nodos)[k]);
        }
        // When the chain is the last thing in its block, its exit is the enclosing one, so nested
        // blocks leave in one step instead of passing through intermediate jumps.
        const int32_t salidaCadena = fin == nodos->size() ? salida : posicion + tamanoCadena;
        for (size_t k = i; k < fin; k++) {
            TNodoBloque& cabecera = (*nodos)[k];
            const int32_t inicio = int32_t(lista->size());
            const int32_t siguiente = k + 1 == fin ? salidaCadena : inicio + TamanoBloque(cabecera);
            // Counted from the entry after the header, unlike paso, which is counted from the
            // entry itself; hence the extra 1 taken off.
            cabecera.sentencia.salto = siguiente - inicio - 1;
            lista->push_back(std::move(cabecera.sentencia));
            if (cabecera.bloque.empty()) {
                // The entry after a header belongs to its block, so an empty block needs a
                // placeholder leading to the chain's exit. For "if (a) { } w;" the jump sits at 1
                // with paso 1, and w at 2.
                TSentenciaScript salto;
                salto.clase = SENTENCIA_SALTO;
                salto.paso = salidaCadena - (inicio + 1);
                lista->push_back(std::move(salto));
            } else {
                Aplanar(&cabecera.bloque, salidaCadena, lista);
            }
        }
        i = fin;
    }
}

int CompilarTextoScript(const char* nombre, const char* texto,
                        std::unique_ptr<CProgramaScript>* programa) {
    auto nuevo = std::make_unique<CProgramaScript>();
    CFlujoTokens flujo(nombre, texto);
    CCompiladorScript compilador(&flujo, nuevo.get());
    // On failure the half-built program is destroyed here and the caller's pointer keeps what it
    // held; it is replaced after a complete compilation.
    if (compilador.ParsearPrograma(nombre) != 0) {
        return 1;
    }
    *programa = std::move(nuevo);
    return 0;
}

int CompilarScript(const char* fichero, std::unique_ptr<CProgramaScript>* programa) {
    // A null, empty or absolute name is refused with a diagnostic before any reading is tried.
    if (!fichero || !fichero[0] || EsRutaAbsoluta(fichero)) {
        DiagnosticoScript("Nombre de script no valido: %s", fichero ? fichero : "");
        return 1;
    }
    std::string texto;
    if (LeerFicheroScript(fichero, &texto) != 0) {
        return 1;
    }
    // The text is passed as a C string, so compilation ends at its first zero byte; the string
    // lives until the call returns.
    return CompilarTextoScript(fichero, texto.c_str(), programa);
}

// Works on a program that is already prepared: its symbols are used as they are and nothing is
// initialised again. An empty text succeeds with SENTENCIA_VACIA. After a failure the statement
// may be partly filled, so use it only when the result is 0.
int CompilarSentenciaScript(const char* nombre, const char* texto, CProgramaScript* programa,
                            TSentenciaScript* sentencia) {
    CFlujoTokens flujo(nombre, texto);
    CCompiladorScript compilador(&flujo, programa);
    return compilador.ParsearSentencia(sentencia) ? 0 : 1;
}
