/*
 * Holds the application's shared queries on DBConexao and the startup routines that register the
 * terminal, the forms and default permissions. CriaTerminal names the terminal after the host name
 * and keeps its row's IP current. ReadFormsAndCreateGrants adds a FORMULARIO row for each new
 * registered form class, reloads QryFormularios, and then calls ConcederPermissoesPadrao. That
 * call gives the current user full rights on any active form still lacking a permission row.
 * Writes are committed with CommitRetaining so the open queries stay usable.
 */
#include "core/TBaseDados.h"

#include "core/ObjetosGlobais.h"
#include "core/TFormularioCategoria.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"

#include <QDate>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

// A single global instance; null until one is created.
TBaseDados* BaseDados = nullptr;

// QryNFCe_OFF selects notes with NFE_SITUACAOCODIGO '0' issued within the last 30 days.
// QryCaixaUsuario returns only the most recent open cash register (ROWS 1) for a user, company and
// terminal.
TBaseDados::TBaseDados()
    : QryNFCe_OFF(DBConexao,
                  QStringLiteral("select V.numero_notafiscal from VENDAS V where\n"
                                 "V.NFE_SITUACAOCODIGO='0' and V.emissao>=(current_date-30)  and "
                                 "V.emissao<=current_date")),
      QryParametros(DBConexao,
                    QStringLiteral("SELECT * FROM CONFIG_EMPRESAS WHERE EMPRESA = :EMPRESA")),
      QryEmpresa(DBConexao, QStringLiteral("SELECT * FROM VIEW_EMPRESA WHERE EMPRESA = :EMPRESA")),
      QryTerminal(DBConexao, QStringLiteral("select * from CONFIG_TERMINAIS order by NOME")),
      QryConsulta(DBConexao), QryExecute(DBConexao),
      QryCaixaUsuario(
          DBConexao,
          QStringLiteral("SELECT ID, ID_USUARIO, DATA_ABRE_CAIXA, HORA_ABRE_CAIXA, "
                         "VLR_ABRE_CAIXA, NOME_TERMINAL FROM CAIXA WHERE STATUS = 'ABERTO' "
                         "AND ID_USUARIO = :ID_USUARIO AND EMPRESA = :EMPRESA AND "
                         "NOME_TERMINAL = :NOME_TERMINAL ORDER BY DATA_ABRE_CAIXA DESC, "
                         "ID DESC ROWS 1")),
      QryConfiguraPermissao(
          DBConexao,
          QStringLiteral(
              "SELECT PERMISSAO_USUARIO.IDPERMISSAO_USUARIO, PERMISSAO_USUARIO.IDFORMULARIO, "
              "PERMISSAO_USUARIO.IDUSUARIO, PERMISSAO_USUARIO.IDEMPRESA, "
              "PERMISSAO_USUARIO.PERMISSAO_INCLUIR, PERMISSAO_USUARIO.PERMISSAO_EXCLUIR, "
              "PERMISSAO_USUARIO.PERMISSAO_EDITAR, PERMISSAO_USUARIO.PERMISSAO_VISUALIZAR, "
              "FORMULARIO.NOME_FORMULARIO, FORMULARIO.TITULO_FORMULARIO FROM "
              "PERMISSAO_USUARIO LEFT OUTER JOIN FORMULARIO ON FORMULARIO.IDFORMULARIO = "
              "PERMISSAO_USUARIO.IDFORMULARIO WHERE PERMISSAO_USUARIO.IDUSUARIO = :IDUSUARIO")),
      QryFormularios(
          DBConexao,
          QStringLiteral("SELECT IDFORMULARIO, NOME_FORMULARIO, TITULO_FORMULARIO, CATEGORIA, "
                         "STATUS_FORMULARIO, ORDEM_EXIBICAO FROM FORMULARIO WHERE "
                         "STATUS_FORMULARIO = 'ATIVO' ORDER BY CATEGORIA, ORDEM_EXIBICAO, "
                         "TITULO_FORMULARIO"))
{
    QryConfiguraPermissao.DefinirTabelaAtualizacao(QStringLiteral("PERMISSAO_USUARIO"));
    QryFormularios.DefinirTabelaAtualizacao(QStringLiteral("FORMULARIO"));
    // The hook runs before each Abrir, so the open-register lookup always uses the current
    // company, user and terminal rather than values bound earlier.
    QryCaixaUsuario.DefinirAntesAbrir([this](TConsulta& C) { QryCaixaUsuarioBeforeOpen(C); });
}

QString TBaseDados::Getcomputer()
{
    // Passing size minus one keeps the zeroed last byte as a terminator even if the name is
    // truncated. On failure the terminal name becomes empty.
    char Nome[256] = {};
    if (gethostname(Nome, sizeof(Nome) - 1) != 0)
        return {};
    return QString::fromLocal8Bit(Nome);
}

QString TBaseDados::IPLocal()
{
    QString Endereco = QStringLiteral("127.0.0.1");
    ifaddrs* Lista = nullptr;
    if (getifaddrs(&Lista) != 0)
        return Endereco;
    for (ifaddrs* I = Lista; I; I = I->ifa_next) {
        if (!I->ifa_addr || I->ifa_addr->sa_family != AF_INET || (I->ifa_flags & IFF_LOOPBACK))
            continue;
        char Texto[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(I->ifa_addr)->sin_addr, Texto,
                  sizeof(Texto));
        Endereco = QString::fromLatin1(Texto);
        break;
    }
    freeifaddrs(Lista);
    return Endereco;
}

void TBaseDados::QryCaixaUsuarioBeforeOpen(TConsulta& Consulta)
{
    Consulta.Param("EMPRESA", QVariant(EmpresaAtual()));
    // With no logged-in user, ID 0 is bound, which matches only rows stored with user 0.
    Consulta.Param("ID_USUARIO", QVariant(FUsuario ? FUsuario->ID() : 0));
    Consulta.Param("NOME_TERMINAL", QVariant(NomeTerminal));
}

void TBaseDados::CriaTerminal()
{
    // A terminal is identified by host name. An existing row only gets its IP refreshed, while a
    // new row gets the fixed defaults below and the current company.
    NomeTerminal = Getcomputer();
    QryTerminal.Fechar();
    QryTerminal.Abrir();
    if (QryTerminal.Localizar(QStringLiteral("NOME"), NomeTerminal)) {
        QryTerminal.Editar();
        QryTerminal.Campo("IP").Definir(IPLocal());
        QryTerminal.Gravar();
    } else {
        QryTerminal.Inserir();
        auto Definir = [this](const char* Campo, const QVariant& Valor) {
            QryTerminal.Campo(QString::fromLatin1(Campo)).Definir(Valor);
        };
        Definir("NOME", NomeTerminal);
        Definir("IP", IPLocal());
        Definir("IMPRIME", QStringLiteral("NAO"));
        Definir("USAGAVETA", QStringLiteral("NAO"));
        Definir("SERIE", QStringLiteral("1"));
        Definir("NVIAS", 1);
        Definir("VERSAO", QStringLiteral("001"));
        Definir("NUMERACAO_INICIAL", 1);
        Definir("MODELO", QStringLiteral("BEMATECH"));
        Definir("PORTA", QStringLiteral("COM2"));
        Definir("VELOCIDADE", QStringLiteral("115200"));
        Definir("EH_CAIXA", QStringLiteral("SIM"));
        Definir("EMPRESA", EmpresaAtual());
        Definir("DT_ULTIMA_ATUALIZACAO", QDate::currentDate());
        Definir("TIPOIMPRESSORA", QStringLiteral("SIM"));
        QryTerminal.Gravar();
    }
    DBConexao.CommitRetaining();
    // After the commit, this leaves QryTerminal positioned on this terminal's row.
    QryTerminal.Localizar(QStringLiteral("NOME"), NomeTerminal);
}

void TBaseDados::ReadFormsAndCreateGrants()
{
    for (const QString& Nome : ListarClassesRegistradas()) {
        const TClasseRegistrada* Classe = ProcurarClasse(Nome);
        // Only classes that inherit the base form count, and the base form itself is skipped.
        if (!Classe || !Classe->HerdaBaseHeranca ||
            Nome.toUpper() == QLatin1String("TFRMBASEHERANCA"))
            continue;
        QryConsulta.Fechar();
        QryConsulta.DefinirSql(QStringLiteral(
            "SELECT COUNT(*) AS QTDE FROM FORMULARIO WHERE NOME_FORMULARIO = :NOME"));
        QryConsulta.Param("NOME", QVariant(Nome));
        QryConsulta.Abrir();
        const int Quantidade = QryConsulta.Campo(0).AsInteger();
        QryConsulta.Fechar();
        // A form already present by name is left untouched, so repeated runs insert nothing new.
        if (Quantidade != 0)
            continue;
        const QString Categoria = TFormularioCategoria::ObterCategoria(Nome);
        // The title falls back to the class name when the class registers no title function.
        const QString Titulo = Classe->ObterTitulo ? Classe->ObterTitulo() : Nome;
        QryExecute.DefinirSql(
            QStringLiteral("INSERT INTO FORMULARIO (NOME_FORMULARIO, "
                           "TITULO_FORMULARIO, CATEGORIA) VALUES (:NOME, :TITULO, "
                           ":CATEGORIA)"));
        QryExecute.Param("NOME", QVariant(Nome));
        QryExecute.Param("TITULO", QVariant(Titulo));
        QryExecute.Param("CATEGORIA", QVariant(Categoria));
        QryExecute.Executar();
    }
    // Inserts are committed together, then QryFormularios is reopened so its active-form list
    // reflects the new rows before permissions are granted.
    DBConexao.CommitRetaining();
    QryFormularios.Fechar();
    QryFormularios.Abrir();
    ConcederPermissoesPadrao();
}

void TBaseDados::ConcederPermissoesPadrao()
{
    // For each row of QryFormularios with no row for this user and form, inserts one with all four
    // rights set to "SIM". The permission query filters by user only, so a row from any company
    // counts as existing.
    const int Usuario = FUsuario ? FUsuario->ID() : 0;
    QryConfiguraPermissao.Fechar();
    QryConfiguraPermissao.Param("IDUSUARIO", QVariant(Usuario));
    QryConfiguraPermissao.Abrir();
    for (QryFormularios.Primeiro(); !QryFormularios.Eof(); QryFormularios.Proximo()) {
        const int Formulario = QryFormularios.Campo("IDFORMULARIO").AsInteger();
        if (QryConfiguraPermissao.Localizar(QStringLiteral("IDFORMULARIO"), Formulario))
            continue;
        QryConfiguraPermissao.Inserir();
        QryConfiguraPermissao.Campo("IDUSUARIO").Definir(Usuario);
        QryConfiguraPermissao.Campo("IDEMPRESA").Definir(EmpresaAtual());
        QryConfiguraPermissao.Campo("IDFORMULARIO").Definir(Formulario);
        for (const char* Direito :
             {"PERMISSAO_INCLUIR", "PERMISSAO_EXCLUIR", "PERMISSAO_EDITAR", "PERMISSAO_VISUALIZAR"})
            QryConfiguraPermissao.Campo(QString::fromLatin1(Direito)).Definir("SIM");
        QryConfiguraPermissao.Gravar();
    }
    // The query is reopened to reload the user's permissions, including the rows just inserted.
    QryConfiguraPermissao.Fechar();
    QryConfiguraPermissao.Param("IDUSUARIO", QVariant(Usuario));
    QryConfiguraPermissao.Abrir();
}

// Matches keywords as substrings of the upper-cased name, and the first rule in table order wins.
// For example, "TFRMCADASTROCLIENTE" contains "CLIENTE" and gets VENDAS before CADASTRO is tried.
// "TFRMCATALOGO" contains "LOG" and gets SISTEMA.
QString TBaseDados::DefinirCategoriaAutomatica(const QString& NomeFormulario)
{
    static const struct
    {
        std::initializer_list<const char*> Chaves;
        const char* Categoria;
    } Regras[] = {
        {{"VENDA", "PEDIDO", "ORCAMENTO", "CLIENTE", "VENDEDOR"}, "VENDAS"},
        {{"FINANC", "CONTA", "PAGAR", "RECEBER", "CAIXA", "BANCO"}, "FINANCEIRO"},
        {{"PRODUTO", "ESTOQUE", "MOVIMENT", "FORNECEDOR"}, "ESTOQUE"},
        {{"USUARIO", "EMPRESA", "CIDADE", "CADASTRO"}, "CADASTRO"},
        {{"RELATORIO", "REL_", "LISTAGEM"}, "RELATORIO"},
        {{"CONFIG", "PARAMETRO", "SETUP"}, "CONFIGURACAO"},
        {{"SISTEMA", "LOG", "BACKUP"}, "SISTEMA"},
    };
    const QString Nome = NomeFormulario.toUpper();
    for (const auto& Regra : Regras)
        for (const char* Chave : Regra.Chaves)
            if (Nome.contains(QLatin1String(Chave)))
                return QString::fromLatin1(Regra.Categoria);
    // A name that matches no keyword falls back to "GERAL".
    return QStringLiteral("GERAL");
}
