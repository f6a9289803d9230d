// Os objetos globais da execução, criados juntos no início da partida.
#pragma once

class TBancoDados;
class TConexao;
class TCoreTables;
class TInfFile;
class TParametros;
class TSistema;
class TUsuario;
struct TEmail;

extern TUsuario* FUsuario;
/// A conexão em uso: começa numa conexão reserva e passa a ser a do módulo de dados.
extern TConexao* FConexao;
extern TSistema* FSistema;
extern TBancoDados* FBancoDados;
extern TInfFile* FInfFile;
extern TParametros* FParametros;
/// Criado e liberado com os outros; as telas usam FParametros->Email.
extern TEmail* FEmail;
extern TCoreTables* FCoreTables;

/// Cria, nesta ordem e só os que faltam, FUsuario, FConexao (reserva), FSistema, FBancoDados,
/// FInfFile, FParametros, FEmail e FCoreTables. Falha: libera todos e lança
/// std::runtime_error "Erro ao criar objetos globais: " + motivo.
void CriarObjetosGlobais();
/// Libera os objetos existentes, na mesma ordem, e esvazia as variáveis.
void LiberarObjetosGlobais();
/// O número da empresa em uso (FSistema); 1 enquanto ele não existe.
int EmpresaAtual();
/// Recarrega os parâmetros da empresa atual. Falha: "Erro ao atualizar parâmetros: " + motivo.
void AtualizarParametros();
