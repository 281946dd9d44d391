/*
 * Reads and writes settings through whole registry files: each read or write loads the file and
 * works on that copy, and a change is saved before the mutex is let go. CRegistro keeps one open
 * key path for the process, and its methods join subkey names to it; Abrir must come before they
 * read or write. The free functions take complete key paths and work without an open key. Values
 * read through LeerValor are buffers from the memory manager, counted until LiberarValor takes
 * them back.
 */
#include "base/Registro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "platform/Registry.h"

namespace {

// The settings are read from their file for every operation and written back at once, so the
// program's key and the free helpers (and another deliverable with its own copy of this module)
// always see the same values.
std::mutex mutexRegistro;
bool abierto = false;
std::string rutaClave;
int valoresPendientes = 0;

// An empty subkey must give the key itself, without a trailing backslash: with A\B open, an empty
// name gives A\B and C gives A\B\C.
std::string Subclave(const char* subclave) {
    if (!subclave || !*subclave) {
        return rutaClave;
    }
    return rutaClave + "\\" + subclave;
}

std::string Texto(const char* texto) {
    return texto ? std::string(texto) : std::string();
}

// Loads the user's settings, lets cambiar change them and saves them when it says so. A file
// that exists but cannot be read is never overwritten.
template <class F>
int CambiarUsuario(F cambiar) {
    plat::RegistryFile registro;
    if (registro.Load(plat::UserRegistryPath()) != 0) {
        return 1;
    }
    // A false from cambiar skips the save and comes out as 1, the same as a failed load, so a
    // caller cannot tell "nothing to do" from a failure.
    if (!cambiar(registro)) {
        return 1;
    }
    return registro.Save();
}

plat::RegistryFile Cargar(bool usuario) {
    plat::RegistryFile registro;
    registro.Load(usuario ? plat::UserRegistryPath() : plat::SystemRegistryPath());
    return registro;
}

// A buffer from the memory manager with the value's data and a zero byte after it.
void* CopiaDeValor(const plat::RegValue& valor, uint32_t* tipo) {
    // The extra byte lets a string, stored without its terminator, be used as C text; the size
    // itself is not handed to the caller.
    char* buffer = static_cast<char*>(Reservar(valor.data.size() + 1));
    if (!buffer) {
        return nullptr;
    }
    memcpy(buffer, valor.data.data(), valor.data.size());
    buffer[valor.data.size()] = '\0';
    if (tipo) {
        *tipo = valor.type;
    }
    valoresPendientes++;
    return buffer;
}

// A name or string inside double quotes, as a REGEDIT4 file writes them.
std::string Entrecomillado(const std::string& texto) {
    std::string salida = "\"";
    for (char c : texto) {
        // Backslashes and quotes get a backslash in front, so a\b is written as "a\\b".
        if (c == '\\' || c == '"') {
            salida += '\\';
        }
        salida += c;
    }
    return salida + "\"";
}

std::string SeccionExportada(const plat::RegistryFile& registro, const std::string& clave) {
    std::string texto = "[HKEY_CURRENT_USER\\" + clave + "]\n";
    for (const auto& [nombre, valor] : registro.Values(clave)) {
        if (valor.type == plat::kRegString) {
            texto += Entrecomillado(nombre) + "=" + Entrecomillado(valor.data) + "\n";
        } else if (valor.type == plat::kRegDword) {
            // Eight hexadecimal digits and the zero fit in 16; 255 is written as dword:000000ff.
            // Values of other types are left out.
            char numero[16];
            snprintf(numero, sizeof numero, "%08x", unsigned(plat::DwordOf(valor)));
            texto += Entrecomillado(nombre) + "=dword:" + numero + "\n";
        }
    }
    return texto;
}

}  // namespace

int CRegistro::Abrir(const char* ruta) {
    // Cerrar takes the same mutex, which is not recursive, so it must finish before the lock
    // below. It also means that a refused path leaves no key open.
    Cerrar();
    if (!ruta || !*ruta) {
        return 1;
    }
    std::lock_guard<std::mutex> cerrojo(mutexRegistro);
    rutaClave = ruta;
    // An existing key makes the lambda return false, so nothing is written; that too gives 1, so
    // the result could not tell this case from a failure.
    CambiarUsuario([](plat::RegistryFile& registro) {
        return !registro.HasKey(rutaClave) && registro.CreateKey(rutaClave);
    });
    abierto = true;
    valoresPendientes = 0;
    return 0;
}

void CRegistro::Cerrar() {
    std::lock_guard<std::mutex> cerrojo(mutexRegistro);
    rutaClave.clear();
    abierto = false;
}

bool CRegistro::EstaAbierto() {
    return abierto;
}

int CRegistro::CrearSubclave(const char* subclave) {
    std::lock_guard<std::mutex> cerrojo(mutexRegistro);
    if (!abierto) {
        return 1;
    }
    std::string clave = Subclave(subclave);
    return CambiarUsuario([&](plat::RegistryFile& registro) { return registro.CreateKey(clave); });
}

int CRegistro::EscribirValor(const char* subclave, const char* nombre, const void* datos,
                             uint32_t tipo, uint32_t tamano) {
    std::lock_guard<std::mutex> cerrojo(mutexRegistro);
    if (!abierto || (!datos && tamano > 0)) {
        return 1;
    }
    std::string bytes(static_cast<const char*>(datos), tamano);
    // A string is kept without its terminator (and whatever followed it).
    if (tipo == REG_TIPO_TEXTO) {
        // strnlen stays within the given size: "abc" sent with 4 bytes is kept as 3, and data with
        // no zero byte is kept whole.
        bytes.resize(strnlen(bytes.data(), bytes.size()));
    }
    std::string clave = Subclave(subclave);
    return CambiarUsuario([&](plat::RegistryFile& registro) {
        return registro.Set(clave, Texto(nombre), {tipo, bytes});
    });
}

int CRegistro::EscribirTexto(const char* subclave, const char* nombre, const char* texto) {
    // A null text is stored as an empty string, whereas EscribirValorRegistro deletes the value
    // for one.
    std::string valor = Texto(texto);
    return EscribirValor(subclave, nombre, valor.c_str(), REG_TIPO_TEXTO,
                         uint32_t(valor.size() + 1));
}

void* CRegistro::LeerValor(const char* subclave, const char* nombre, uint32_t* tipo) {
    return LeerValorConRespaldo(subclave, nombre, tipo, false);
}

void* CRegistro::LeerValorConRespaldo(const char* subclave, const char* nombre, uint32_t* tipo,
                                      bool respaldo) {
    std::lock_guard<std::mutex> cerrojo(mutexRegistro);
    if (!abierto) {
        return nullptr;
    }
    std::string clave = Subclave(subclave);
    // The user's settings come first, and a value found there wins whatever its type; the
    // machine-wide ones are read only with respaldo.
    for (bool usuario : {true, false}) {
        if (!usuario && !respaldo) {
            break;
        }
        plat::RegistryFile registro = Cargar(usuario);
        if (const plat::RegValue* valor = registro.Find(clave, Texto(nombre))) {
            return CopiaDeValor(*valor, tipo);
        }
    }
    return nullptr;
}

void CRegistro::LiberarValor(void* valor) {
    if (valor) {
        Liberar(valor);
        std::lock_guard<std::mutex> cerrojo(mutexRegistro);
        valoresPendientes--;
    }
}

int CRegistro::DarValoresPendientes() {
    return valoresPendientes;
}

char* CRegistro::LeerTexto(const char* subclave, const char* nombre, char* buffer, int tamano) {
    if (!buffer || tamano < 1) {
        return buffer;
    }
    uint32_t tipo = 0;
    char* valor = static_cast<char*>(LeerValor(subclave, nombre, &tipo));
    if (valor && tipo == REG_TIPO_TEXTO) {
        CopiarTextoCortado(buffer, size_t(tamano), valor);
    }
    LiberarValor(valor);
    return buffer;
}

bool CRegistro::Exportar(const char* fichero) {
    std::string texto;
    {
        // The lock covers only the building of the text from one loaded copy, so other threads do
        // not wait for the file to be written.
        std::lock_guard<std::mutex> cerrojo(mutexRegistro);
        if (!abierto) {
            return false;
        }
        plat::RegistryFile registro = Cargar(true);
        texto = "REGEDIT4\n\n" + SeccionExportada(registro, rutaClave);
        for (const std::string& subclave : registro.Subkeys(rutaClave)) {
            texto += SeccionExportada(registro, rutaClave + "\\" + subclave);
        }
    }
    CFichero* salida = AbrirFichero(fichero, FICHERO_ESCRITURA_BINARIA);
    if (!salida) {
        return false;
    }
    bool escrito = salida->Escribir(texto.data(), 1, texto.size()) == texto.size();
    CerrarFichero(salida);
    return escrito;
}

void LeerValorRegistro(const char* subclave, const char* nombre, char* buffer, int tamano,
                       const char* porDefecto, bool usuario) {
    if (!buffer || tamano < 1) {
        return;
    }
    // The default goes in first, so each later return leaves it in place. Texto copies it
    // beforehand, so porDefecto may be the buffer itself.
    CopiarTextoCortado(buffer, size_t(tamano), Texto(porDefecto));
    if (!subclave || !*subclave || !nombre || !*nombre) {
        return;
    }
    std::lock_guard<std::mutex> cerrojo(mutexRegistro);
    plat::RegistryFile registro = Cargar(usuario);
    const plat::RegValue* valor = registro.Find(subclave, nombre);
    if (valor && valor->type == plat::kRegString) {
        CopiarTextoCortado(buffer, size_t(tamano), valor->data);
    }
}

int LeerValorRegistroEntero(const char* subclave, const char* nombre, int porDefecto,
                            bool hexadecimal) {
    char defecto[16];
    snprintf(defecto, sizeof defecto, hexadecimal ? "%x" : "%d", porDefecto);
    char texto[16];
    LeerValorRegistro(subclave, nombre, texto, sizeof texto, defecto, true);
    // Stored text that does not start with a number gives 0, not the default. In hexadecimal -1 is
    // stored as ffffffff, and the cast to int turns it back into -1.
    return hexadecimal ? int(strtoul(texto, nullptr, 16)) : int(strtol(texto, nullptr, 10));
}

void EscribirValorRegistro(const char* subclave, const char* nombre, const char* texto,
                           bool usuario) {
    if (!usuario || !subclave || !*subclave) {
        return;
    }
    std::lock_guard<std::mutex> cerrojo(mutexRegistro);
    CambiarUsuario([&](plat::RegistryFile& registro) {
        if (!texto || !*texto) {
            // The key is created even when its value is being deleted, and true has the file saved
            // whether or not the value was there.
            registro.CreateKey(subclave);
            registro.Remove(subclave, Texto(nombre));
            return true;
        }
        return registro.Set(subclave, Texto(nombre), {plat::kRegString, texto});
    });
}

void EscribirValorRegistroEntero(const char* subclave, const char* nombre, int valor,
                                 bool hexadecimal) {
    char texto[16];
    snprintf(texto, sizeof texto, hexadecimal ? "%x" : "%d", valor);
    EscribirValorRegistro(subclave, nombre, texto, true);
}
