/*
 * Owns the process-wide objects declared in the header. Each one is a raw pointer that
 * CriarObjetosGlobais creates only when it is null, and that LiberarObjetosGlobais deletes and
 * clears. FInfFile is built from FSistema and FBancoDados, so those two must be created first. The
 * connection created here is also kept in ConexaoReserva. This lets the release delete only that
 * connection, even when FConexao has been pointed at another one.
 */
#include "core/ObjetosGlobais.h"

#include "core/TBancoDados.h"
#include "core/TCoreTables.h"
#include "core/TInfFile.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TConexao.h"

#include <stdexcept>

TUsuario* FUsuario = nullptr;
TConexao* FConexao = nullptr;
TSistema* FSistema = nullptr;
TBancoDados* FBancoDados = nullptr;
TInfFile* FInfFile = nullptr;
TParametros* FParametros = nullptr;
TEmail* FEmail = nullptr;
TCoreTables* FCoreTables = nullptr;

namespace {

// A conexão reserva criada com os globais (FConexao pode apontar para outra depois).
TConexao* ConexaoReserva = nullptr;

template <typename T> void Liberar(T*& Objeto)
{
    // Setting the pointer to null allows a repeated release and a later creation to behave the
    // same as on first use.
    delete Objeto;
    Objeto = nullptr;
}

} // namespace

void CriarObjetosGlobais()
{
    try {
        if (!FUsuario)
            FUsuario = new TUsuario;
        if (!FConexao)
            FConexao = ConexaoReserva = new TConexao;
        if (!FSistema)
            FSistema = new TSistema;
        if (!FBancoDados)
            FBancoDados = new TBancoDados;
        if (!FInfFile)
            FInfFile = new TInfFile(*FSistema, *FBancoDados);
        if (!FParametros)
            FParametros = new TParametros;
        if (!FEmail)
            FEmail = new TEmail;
        if (!FCoreTables)
            FCoreTables = new TCoreTables;
    } catch (const std::exception& E) {
        // Undoes a partial creation. Liberar accepts null pointers, so objects that were never
        // created cause no trouble.
        LiberarObjetosGlobais();
        throw std::runtime_error(std::string("Erro ao criar objetos globais: ") + E.what());
    }
}

void LiberarObjetosGlobais()
{
    Liberar(FUsuario);
    // A foreign connection held in FConexao is only forgotten here, never deleted. Only the
    // reserve connection is deleted.
    if (FConexao == ConexaoReserva)
        FConexao = nullptr;
    Liberar(ConexaoReserva);
    FConexao = nullptr;
    Liberar(FSistema);
    Liberar(FBancoDados);
    Liberar(FInfFile);
    Liberar(FParametros);
    Liberar(FEmail);
    Liberar(FCoreTables);
}

int EmpresaAtual()
{
    // Callers such as the financial deletes use this value as EMPRESA, so before FSistema exists
    // they act on company 1.
    return FSistema ? FSistema->Empresa() : 1;
}

void AtualizarParametros()
{
    if (!FParametros)
        throw std::runtime_error("Objeto FParametros não foi inicializado");
    try {
        GetParametros();
    } catch (const std::exception& E) {
        throw std::runtime_error(std::string("Erro ao atualizar parâmetros: ") + E.what());
    }
}
